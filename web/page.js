// The page's half of the program's host (platform/web/page_host.cpp): the terminal that
// shows the console's bytes and takes the keys, and the canvas that shows the charts.
// window.talpore tells scripts (and the browser tests) what the program is doing.
'use strict';

(function () {
  const page = window.TalporePage;
  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const frame = $('screen-frame');
  const consoleBox = $('console');
  const chartBox = $('chart');
  const canvas = $('chart-canvas');
  const saveButton = $('save-chart');
  const returnButton = $('return-chart');
  const notice = $('notice');
  const veil = $('focus-veil');
  const loading = $('loading');
  const encoder = new TextEncoder();

  // The language: the link's #lang=, else the one chosen here before, else Italian.
  const catalogues = window.talporePageTexts;
  const language = (() => {
    const asked = page.linkLanguage(location.hash);
    if (asked && catalogues[asked]) return asked;
    let kept = null;
    try {
      kept = localStorage.getItem('talpore-language');
    } catch {
      // Storage may be refused (a private window): the default then.
    }
    return kept && catalogues[kept] ? kept : 'it';
  })();
  // The page's text `id` in the language, %1.. replaced by the values.
  const t = (id, ...values) =>
    catalogues[language][id].replace(/%([1-9])/g, (all, n) => String(values[n - 1] ?? ''));
  function applyTexts() {
    document.documentElement.lang = language;
    for (const element of document.querySelectorAll('[data-text]')) element.textContent = t(element.dataset.text);
    for (const element of document.querySelectorAll('[data-label]')) element.setAttribute('aria-label', t(element.dataset.label));
    for (const help of document.querySelectorAll('.help-text')) help.hidden = help.lang !== language;
    $('language').value = language;
  }
  applyTexts();

  const status = {
    screens: 0,        // waits for an answer and charts shown, counted together
    lastKind: null,    // 'text' or 'chart'
    waitingForKeys: false,
    writesPending: 0,
    chartShown: false,
    finished: false,
    exitCode: null,
    error: null,
    focusLost: false,
  };
  // Milliseconds, from performance.now().
  const timing = {
    firstScreen: null,    // the first screen is in the terminal
    firstPaint: null,     // ... and drawn
    keyToEcho: [],        // a typed character to its echo in the terminal
    enterToScreen: [],    // Enter to the next screen in the terminal
    keyToChart: [],       // the key that asked for a chart to the chart on the canvas
    programStep: [],      // keys handed to the program to its next wait for keys
    chartPaint: [],       // the page's own part of key to chart: painting and layout
  };
  // With window.talporeRecordWaits set before the page loads, every wait for an answer
  // and every chart, in order, as the terminal program's --record keeps them.
  const waitLog = window.talporeRecordWaits ? [] : null;
  let session = { entered: false, link: '', commands: [] };

  function showNotice(text) {
    notice.textContent = text;
  }

  function fail(text) {
    loading.hidden = true;
    showNotice(text);
  }

  if (location.protocol === 'file:') {
    status.error = 'file';
    fail(t('fromFile'));
    window.talpore = { status, timing };
    return;
  }
  if (typeof Terminal !== 'function' || typeof createTalpore !== 'function' ||
      typeof WebAssembly !== 'object') {
    status.error = 'unsupported';
    fail(t('unsupported'));
    window.talpore = { status, timing };
    return;
  }

  // --- keys ---------------------------------------------------------------------------
  // One stream of typed bytes, whatever is on show: the program takes them in order.
  let typed = [];          // bytes typed, not yet taken by the program
  let keyWaiter = null;    // the program's pending read: { resolve, capacity }
  let lastKey = null;      // { at, kind } of the key whose effect is not yet shown
  let stepStart = null;

  let warmUp = false;      // a warm-up asked of the program, not yet handed on
  let pointer = null;      // the pointer's last chart pixel not yet handed on
  let pins = [];           // chart pixels clicked, not yet handed on, in order

  // Typed bytes first, in order; the clicks, then the pointer's position when nothing
  // is typed.
  function deliverKeys() {
    if (keyWaiter === null) return;
    let given;
    if (typed.length > 0) {
      given = Uint8Array.from(typed.splice(0, keyWaiter.capacity));
    } else if (pins.length > 0) {
      given = { pointer: pins.shift(), pin: true };
    } else if (pointer !== null) {
      given = { pointer };
      pointer = null;
    } else if (warmUp) {
      given = { warmUp };
      warmUp = false;
    } else {
      return;
    }
    const { resolve } = keyWaiter;
    keyWaiter = null;
    status.waitingForKeys = false;
    // The warm-up is no answer to a key: it is not the program's work for one.
    stepStart = given.warmUp ? null : performance.now();
    resolve(given);
  }

  function keyKind(data) {
    if (data === '\r') return 'enter';
    return data.length === 1 && data >= ' ' ? 'char' : 'other';
  }

  function type(data) {
    if (status.finished || program === null) return;
    for (const b of encoder.encode(data)) typed.push(b);
    lastKey = { at: performance.now(), kind: keyKind(data) };
    deliverKeys();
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
  term.onData(type);
  term.attachCustomKeyEventHandler((event) => {
    if (event.type !== 'keydown') return true;
    // The browser pastes into the terminal's text area; the terminal hands the lines on
    // to onData as typed, each line end as Enter.
    if (page.isPasteKey(event)) return false;
    if (page.isCopyKey(event) && term.hasSelection()) {
      page.copyText(term.getSelection());
      event.preventDefault();
      return false;
    }
    return true;
  });

  term.onRender(() => {
    if (timing.firstScreen !== null && timing.firstPaint === null) {
      timing.firstPaint = performance.now();
      setTimeout(warmUpCharts, 0);
    }
  });

  // Once the first screen is drawn, what the first chart would pay once is paid before
  // it is asked for: the program's drawing code and colour buffer, the first copy into
  // the canvas's image and its first painting (of blank bytes: the hidden canvas stays
  // as it is).
  function warmUpCharts() {
    image.data.set(new Uint8Array(image.data.length));
    context.putImageData(image, 0, 0);
    warmUp = true;
    deliverKeys();
  }

  function written(awaitsAnswer, logEntry) {
    status.writesPending -= 1;
    const now = performance.now();
    if (awaitsAnswer && timing.firstScreen === null) {
      timing.firstScreen = now;
      loading.hidden = true;
      $('copy-screen').disabled = false;
    }
    if (logEntry) logEntry.cells = readCells();
    if (lastKey !== null) {
      if (lastKey.kind === 'char') timing.keyToEcho.push(now - lastKey.at);
      if (lastKey.kind === 'enter' && awaitsAnswer) timing.enterToScreen.push(now - lastKey.at);
      if (lastKey.kind !== 'enter' || awaitsAnswer) lastKey = null;
    }
  }

  // Each cell as [character, foreground, background] (24-bit colours, -1 for the default).
  function readCells() {
    const buffer = term.buffer.active;
    const rows = [];
    for (let y = 0; y < 25; ++y) {
      const line = buffer.getLine(buffer.viewportY + y);
      const row = [];
      for (let x = 0; x < 80; ++x) {
        const cell = line && line.getCell(x);
        row.push(cell ? [cell.getChars() || ' ', cell.isFgRGB() ? cell.getFgColor() : -1,
          cell.isBgRGB() ? cell.getBgColor() : -1] : [' ', -1, -1]);
      }
      rows.push(row);
    }
    return rows;
  }

  // --- chart --------------------------------------------------------------------------
  const context = canvas.getContext('2d');
  const image = context.createImageData(640, 480);
  let plainChart = null;   // the chart's RGBA bytes as the program drew it
  let chartName = 'grafico';

  // RGBA bytes on the canvas; null: the chart as drawn, without a cursor's marker.
  function drawChart(rgba) {
    image.data.set(rgba || plainChart);
    context.putImageData(image, 0, 0);
  }

  const cursor = window.TalporeChartCursor.install({
    pointerAt(x, y, pin) {
      if (!status.chartShown) return;
      // A click is never merged away; the moves before it are, as it marks its own point.
      if (pin) pins.push([x, y]);
      pointer = pin ? null : [x, y];
      deliverKeys();
    },
    drawChart,
  }, canvas, saveButton);

  function showChart(rgba, name) {
    const paintStart = performance.now();
    plainChart = rgba.slice();
    drawChart(null);
    if (waitLog) waitLog.push({ kind: 'chart', rgba: new Uint8Array(image.data) });
    chartName = name;
    frame.hidden = true;
    chartBox.hidden = false;
    fit();
    canvas.focus();
    status.screens += 1;
    status.lastKind = 'chart';
    status.chartShown = true;
    const now = performance.now();
    timing.chartPaint.push(now - paintStart);
    if (lastKey !== null) {
      timing.keyToChart.push(now - lastKey.at);
      lastKey = null;
    }
  }

  function hideChart() {
    status.chartShown = false;
    pointer = null;
    pins = [];
    cursor.clear();
    chartBox.hidden = true;
    frame.hidden = false;
    fit();
    term.focus();
  }

  document.addEventListener('keydown', (event) => {
    if (!status.chartShown || event.target === saveButton && event.key === ' ') return;
    // A focused button's own keys press it (the return button types Enter itself).
    if (event.target === returnButton && (event.key === ' ' || event.key === 'Enter')) return;
    const text = page.chartKeyText(event);
    if (text === null) return;
    event.preventDefault();
    type(text);
  });
  // The buttons never keep the focus: Enter after Save goes on to the program.
  for (const button of [saveButton, returnButton]) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  // Enter's way back, for a finger with no keyboard.
  returnButton.addEventListener('click', () => {
    canvas.focus();
    if (status.chartShown) type('\r');
  });
  saveButton.addEventListener('click', () => {
    const name = page.nextChartFileName(chartName);
    canvas.toBlob((blob) => blob && page.download(blob, name), 'image/png');
    canvas.focus();
  });

  // --- focus --------------------------------------------------------------------------
  // Keys reach the program only through the terminal's text area or the chart, and
  // only while the window has the focus.
  let windowBlurred = false;
  function hasFocus() {
    const target = status.chartShown ? canvas : term.textarea;
    return !windowBlurred && document.activeElement === target;
  }
  function checkFocus() {
    const lost = program !== null && !status.finished && !hasFocus();
    status.focusLost = lost;
    veil.hidden = !lost;
  }
  function regainFocus() {
    windowBlurred = false;
    if (status.chartShown) canvas.focus();
    else term.focus();
    checkFocus();
  }
  document.addEventListener('focusin', () => setTimeout(checkFocus, 0));
  document.addEventListener('focusout', () => setTimeout(checkFocus, 0));
  window.addEventListener('blur', () => {
    windowBlurred = true;
    setTimeout(checkFocus, 0);
  });
  window.addEventListener('focus', () => {
    windowBlurred = false;
    setTimeout(checkFocus, 0);
  });
  veil.addEventListener('click', regainFocus);
  // A tap on the screen brings up a phone's on-screen keyboard.
  frame.addEventListener('click', () => term.focus());
  for (const button of document.querySelectorAll('#toolbar button, #side summary')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }

  // --- layout -------------------------------------------------------------------------
  const fit = () => page.fitStage({
    stage, frame, consoleBox, chartBox, canvas,
    controls: chartBox.querySelector('.controls'), readout: $('chart-readout'),
  });
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);

  // --- the program's calls ------------------------------------------------------------
  // The frames go to the terminal together up to each wait for an answer: the terminal
  // parses one piece per wait, not one per frame, and each wait's screen can be read.
  let output = [];

  function flushOutput(awaitsAnswer) {
    if (output.length === 0) return;
    const pieces = output;
    output = [];
    const bytes = new Uint8Array(pieces.reduce((n, piece) => n + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    const logEntry = waitLog && awaitsAnswer ? { kind: 'text' } : null;
    if (logEntry) waitLog.push(logEntry);
    status.writesPending += 1;
    term.write(bytes, () => written(awaitsAnswer, logEntry));
  }

  let onFirstRead = null;   // the link's system, typed at the first wait
  const talporePage = {
    write(bytes, awaitsAnswer) {
      output.push(bytes);
      if (awaitsAnswer) {
        status.screens += 1;
        status.lastKind = 'text';
        flushOutput(true);
      }
    },

    readKeys(capacity) {
      if (stepStart !== null) {
        timing.programStep.push(performance.now() - stepStart);
        stepStart = null;
      }
      flushOutput(false);
      if (onFirstRead) {
        // After main's first wait has given the instance to startProgram.
        setTimeout(onFirstRead, 0);
        onFirstRead = null;
      }
      return new Promise((resolve) => {
        keyWaiter = { resolve, capacity };
        status.waitingForKeys = true;
        deliverKeys();
      });
    },

    showChart(rgba, width, height, name) {
      flushOutput(false);
      showChart(rgba, name);
    },

    hideChart,

    showCursorChart(rgba, text) {
      if (status.chartShown) cursor.show(rgba, text);
    },

    sessionState(state) {
      session = state;
      $('copy-link').hidden = !state.entered;
      const exportBox = $('export');
      exportBox.hidden = !state.entered;
      if (state.entered) {
        page.showExports($('export-commands'), state.commands, runExport, $('export-status'), t);
      }
    },

    finished(exitCode) {
      flushOutput(false);
      status.finished = true;
      status.exitCode = exitCode;
      term.options.cursorBlink = false;
      veil.hidden = true;
      $('restart').hidden = false;
      showNotice(t('finished'));
    },
  };

  // --- start --------------------------------------------------------------------------
  let program = null;        // the running instance
  let wasmModule = null;     // compiled once, instantiated at every start

  async function fetchProgram() {
    const detail = $('loading-detail');
    const bar = $('loading-progress');
    let response;
    try {
      response = await fetch('talpore.wasm');
    } catch (error) {
      throw new Error(t('notDownloaded'));
    }
    if (!response.ok) {
      throw new Error(t('serverAnswers', response.status));
    }
    // The bar shows the share only when the size is that of what arrives, uncompressed.
    const length = Number(response.headers.get('content-length'));
    const exact = length > 0 && !response.headers.get('content-encoding');
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      if (exact) bar.value = received / length;
      detail.textContent = t('programKb', Math.round(received / 1024));
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return WebAssembly.compile(bytes);
  }

  function startProgram() {
    typed = [];
    keyWaiter = null;
    lastKey = null;
    output = [];
    Object.assign(status, {
      screens: 0, lastKind: null, waitingForKeys: false, chartShown: false,
      finished: false, exitCode: null,
    });
    session = { entered: false, link: '', commands: [] };
    $('restart').hidden = true;
    $('copy-link').hidden = true;
    $('export').hidden = true;
    program = createTalpore({
      arguments: ['--lang', language],
      talporePage,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => {
        status.error = String(what);
        showNotice(t('internalError'));
      },
    });
    program.then((instance) => {
      program = instance;
    });
    term.focus();
  }

  $('restart').addEventListener('click', () => {
    if (!status.finished) return;
    term.reset();
    term.options.cursorBlink = true;
    showNotice('');
    startProgram();
  });
  $('copy-screen').addEventListener('click', async () => {
    const copied = await page.copyText(page.screenText(term));
    showNotice(t(copied ? 'screenCopied' : 'cannotCopy'));
  });
  $('copy-link').addEventListener('click', async () => {
    const copied = await page.copyText(page.linkAddress(session.link, language));
    showNotice(t(copied ? 'linkCopied' : 'cannotCopy'));
  });
  // Another language: the page opens again with it, and with the system entered so far
  // typed again, as its link would; the choice is kept for the next visit.
  $('language').addEventListener('change', (event) => {
    const chosen = event.target.value;
    if (!catalogues[chosen] || chosen === language) return;
    try {
      localStorage.setItem('talpore-language', chosen);
    } catch {
      // Without storage the link alone carries it.
    }
    switchingLanguage = true;
    location.replace(page.linkAddress(session.entered ? session.link : '', chosen));
    location.reload();
  });
  // A reload or closing the tab would lose the entered system: the browser asks first.
  let switchingLanguage = false;
  window.addEventListener('beforeunload', (event) => {
    if (!session.entered || status.finished || switchingLanguage) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // The export's own module, fetched the first time it is asked for.
  let analyzer = null;
  function runExport(args) {
    if (analyzer === null) {
      analyzer = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'talpore_analyze.js';
        script.onload = () => createTalporeAnalyze({ print: () => {}, printErr: () => {} }).then(resolve, reject);
        script.onerror = () => {
          analyzer = null;
          reject(new Error(t('exportNotDownloaded')));
        };
        document.head.appendChild(script);
      });
    }
    return analyzer.then((module) => {
      const inLanguage = [...args, '--lang', language];
      return JSON.parse(page.callWithTexts(module, 'talpore_analyze', [JSON.stringify(inLanguage)]));
    });
  }

  // The system of a link goes through the entry dialogue as typed keys, once the program
  // waits at its main menu; a link that could not be typed says why and is left alone.
  function linkAtStart() {
    const system = page.parseSystemLink(location.hash, t);
    if (system === null) return;
    onFirstRead = () => {
      let why = system.error || '';
      if (!why) {
        why = page.callWithTexts(program, 'talpore_check_link',
          [system.num.join(','), system.den.join(','), system.h, language]);
      }
      if (why) showNotice(t('badLink', why));
      else type(page.entryKeys(system, t('yesKey')));
    };
  }

  window.talpore = {
    status,
    timing,
    terminal: term,
    waitLog,
    // Nothing left to do until the user acts: the program waits for a key (or a chart is
    // up), every typed key has been taken and the terminal has parsed every byte.
    idle() {
      const waiting = status.waitingForKeys || status.chartShown || status.finished;
      return waiting && typed.length === 0 && pins.length === 0 && pointer === null &&
        status.writesPending === 0;
    },
    exportText: (args) => runExport(args),
    readCells,
    get session() {
      return session;
    },
  };

  // The terminal measures its cells when it opens: the font must be there first.
  const font = document.fonts.load('16px "TALPORE Mono"').catch(() => {});
  Promise.all([fetchProgram(), font]).then(([compiled]) => {
    wasmModule = compiled;
    term.open(consoleBox);
    frame.hidden = false;
    fit();
    linkAtStart();
    startProgram();
  }).catch((error) => {
    status.error = String(error);
    fail(t('cannotStart', error.message || error));
  });
})();
