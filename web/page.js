// The page's half of the program's host (platform/web/page_host.cpp): the terminal that
// shows the console's bytes and takes the keys, and the canvas that shows the charts.
// window.talpore tells scripts (and the browser tests) what the program is doing.
'use strict';

(function () {
  const consoleBox = document.getElementById('console');
  const chartBox = document.getElementById('chart');
  const canvas = document.getElementById('chart-canvas');
  const saveButton = document.getElementById('save-chart');
  const notice = document.getElementById('notice');
  const encoder = new TextEncoder();

  const status = {
    screens: 0,        // waits for an answer and charts shown, counted together
    lastKind: null,    // 'text' or 'chart'
    waitingForKeys: false,
    writesPending: 0,
    chartShown: false,
    finished: false,
    exitCode: null,
    error: null,
  };
  // Milliseconds, from performance.now().
  const timing = {
    firstScreen: null,    // the first screen is in the terminal
    firstPaint: null,     // ... and drawn
    keyToEcho: [],        // a typed character to its echo in the terminal
    enterToScreen: [],    // Enter to the next screen in the terminal
    keyToChart: [],       // the key that asked for a chart to the chart on the canvas
    programStep: [],      // keys handed to the program to its next wait for keys
  };
  let stepStart = null;
  let savedCharts = 0;

  function showNotice(text) {
    notice.textContent = text;
  }

  if (typeof Terminal !== 'function' || typeof createTalpore !== 'function' ||
      typeof WebAssembly !== 'object') {
    status.error = 'unsupported';
    showNotice('Questo browser non può eseguire il programma (servono JavaScript e WebAssembly).');
    window.talpore = { status, timing };
    return;
  }

  // --- keys ---------------------------------------------------------------------------
  let typed = [];          // bytes typed, not yet taken by the program
  let keyWaiter = null;    // the program's pending read: { resolve, capacity }
  let lastKey = null;      // { at, kind } of the key whose effect is not yet shown

  function deliverKeys() {
    if (keyWaiter === null || typed.length === 0) return;
    const bytes = Uint8Array.from(typed.splice(0, keyWaiter.capacity));
    const { resolve } = keyWaiter;
    keyWaiter = null;
    status.waitingForKeys = false;
    stepStart = performance.now();
    resolve(bytes);
  }

  function noteKey(kind) {
    lastKey = { at: performance.now(), kind };
  }

  function keyKind(data) {
    if (data === '\r') return 'enter';
    return data.length === 1 && data >= ' ' ? 'char' : 'other';
  }

  // --- terminal -----------------------------------------------------------------------
  const term = new Terminal({
    cols: 80,
    rows: 25,
    fontFamily: '"TALPORE Mono", "DejaVu Sans Mono", monospace',
    fontSize: 16,
    lineHeight: 1,
    letterSpacing: 0,
    cursorStyle: 'underline',
    cursorBlink: true,
    scrollback: 0,
    drawBoldTextInBrightColors: false,
    theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa' },
  });

  term.onData((data) => {
    // Keys typed while a chart is up, or after the end, belong to nobody.
    if (status.chartShown || status.finished) return;
    for (const b of encoder.encode(data)) typed.push(b);
    noteKey(keyKind(data));
    deliverKeys();
  });

  term.onRender(() => {
    if (timing.firstScreen !== null && timing.firstPaint === null) {
      timing.firstPaint = performance.now();
    }
  });

  function written(awaitsAnswer) {
    status.writesPending -= 1;
    const now = performance.now();
    if (awaitsAnswer && timing.firstScreen === null) timing.firstScreen = now;
    if (lastKey !== null) {
      if (lastKey.kind === 'char') timing.keyToEcho.push(now - lastKey.at);
      if (lastKey.kind === 'enter' && awaitsAnswer) timing.enterToScreen.push(now - lastKey.at);
      if (lastKey.kind !== 'enter' || awaitsAnswer) lastKey = null;
    }
  }

  // --- chart --------------------------------------------------------------------------
  const context = canvas.getContext('2d');
  let chartDone = null;

  function closeChart() {
    if (!status.chartShown) return;
    status.chartShown = false;
    chartBox.hidden = true;
    consoleBox.hidden = false;
    noteKey('enter');
    term.focus();
    const done = chartDone;
    chartDone = null;
    done();
  }

  canvas.addEventListener('click', closeChart);
  document.addEventListener('keydown', (event) => {
    if (!status.chartShown || event.key !== 'Enter' || event.target === saveButton) return;
    event.preventDefault();
    closeChart();
  });
  saveButton.addEventListener('click', () => {
    canvas.toBlob((blob) => {
      if (blob === null) return;
      savedCharts += 1;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'talpore-grafico-' + savedCharts + '.png';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  });

  // --- the program's calls ------------------------------------------------------------
  // The program's frames go to the terminal together when it stops to wait: the terminal
  // then parses one piece per wait, not one per frame.
  let output = [];
  let outputAwaitsAnswer = false;

  function flushOutput() {
    if (output.length === 0) return;
    const pieces = output;
    const awaitsAnswer = outputAwaitsAnswer;
    output = [];
    outputAwaitsAnswer = false;
    const bytes = new Uint8Array(pieces.reduce((n, piece) => n + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    status.writesPending += 1;
    term.write(bytes, () => written(awaitsAnswer));
  }

  const talporePage = {
    write(bytes, awaitsAnswer) {
      output.push(bytes);
      if (awaitsAnswer) {
        outputAwaitsAnswer = true;
        status.screens += 1;
        status.lastKind = 'text';
      }
    },

    readKeys(capacity) {
      if (stepStart !== null) {
        timing.programStep.push(performance.now() - stepStart);
        stepStart = null;
      }
      flushOutput();
      return new Promise((resolve) => {
        keyWaiter = { resolve, capacity };
        status.waitingForKeys = true;
        deliverKeys();
      });
    },

    showChart(rgba, width, height) {
      flushOutput();
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
      term.blur();
      consoleBox.hidden = true;
      chartBox.hidden = false;
      canvas.focus();
      status.screens += 1;
      status.lastKind = 'chart';
      status.chartShown = true;
      if (lastKey !== null) {
        timing.keyToChart.push(performance.now() - lastKey.at);
        lastKey = null;
      }
      return new Promise((resolve) => {
        chartDone = resolve;
      });
    },

    finished(exitCode) {
      flushOutput();
      status.finished = true;
      status.exitCode = exitCode;
      term.options.cursorBlink = false;
      showNotice('Programma terminato. Ricarica la pagina per ricominciare.');
    },
  };

  window.TalporeChartCursor.install(talporePage, canvas, saveButton);

  window.talpore = {
    status,
    timing,
    terminal: term,
    // Nothing left to do until the user acts: the program waits for a key (or a chart is
    // up), every typed key has been taken and the terminal has parsed every byte.
    idle() {
      const waiting = status.waitingForKeys || status.chartShown || status.finished;
      return waiting && typed.length === 0 && status.writesPending === 0;
    },
  };

  // The terminal measures its cells when it opens: the font must be there first.
  document.fonts.load('16px "TALPORE Mono"').catch(() => {}).then(() => {
    term.open(consoleBox);
    term.focus();
    return createTalpore({
      talporePage,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => {
        status.error = String(what);
        showNotice('Errore interno del programma: ricarica la pagina.');
      },
    });
  }).catch((error) => {
    status.error = String(error);
    showNotice('Impossibile avviare il programma: ' + error);
  });
})();
