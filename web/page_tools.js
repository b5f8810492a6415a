// What the page offers beside the program: the clipboard, files to take away (charts,
// exported analyses) and the command lines that give the same numbers. Everything shown
// is plain text set with textContent, never HTML built from values.
'use strict';

(function (page) {
  page.copyText = async function (text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      // Without the clipboard API (an old browser, or a page served without HTTPS).
      const area = document.createElement('textarea');
      area.value = text;
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.appendChild(area);
      area.select();
      const done = document.execCommand('copy');
      area.remove();
      return done;
    }
  };

  // Calls the module's exported C function `name` with texts, and returns the text it
  // gives back; the function mallocs it, this frees it. The export is called directly:
  // while the program waits for keys, ccall would hand back a promise.
  page.callWithTexts = function (module, name, texts) {
    const pointers = texts.map((text) => {
      const size = module.lengthBytesUTF8(text) + 1;
      const pointer = module._malloc(size);
      module.stringToUTF8(text, pointer, size);
      return pointer;
    });
    const result = module[`_${name}`](...pointers);
    pointers.forEach((pointer) => module._free(pointer));
    const text = module.UTF8ToString(result);
    module._free(result);
    return text;
  };

  page.download = function (blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  };

  // talpore-bode-1.png, -2, ...: counted per chart over everything this page saved in
  // this browser, so a new visit does not write over the files of the last one.
  page.nextChartFileName = function (chart) {
    const key = `talpore.saved.${chart}`;
    let count = 0;
    try {
      count = Number.parseInt(localStorage.getItem(key) || '0', 10) || 0;
      localStorage.setItem(key, String(count + 1));
    } catch {
      // Storage refused (private mode): the count still starts anew with each load.
      count = (page.unsavedCounts[chart] = (page.unsavedCounts[chart] || 0) + 1) - 1;
    }
    return `talpore-${chart}-${count + 1}.png`;
  };
  page.unsavedCounts = {};

  // The 25 rows of the terminal as text, trailing blanks kept: what the user sees.
  page.screenText = function (terminal) {
    const buffer = terminal.buffer.active;
    const rows = [];
    for (let y = 0; y < terminal.rows; ++y) {
      const line = buffer.getLine(buffer.viewportY + y);
      rows.push(line ? line.translateToString(false) : '');
    }
    return rows.join('\n') + '\n';
  };

  // A command line a shell reads back as these arguments.
  page.commandLine = function (args) {
    const quote = (arg) => (/^[A-Za-z0-9_.:,+=\/-]+$/.test(arg) ? arg : `"${arg.replace(/(["\\$`])/g, '\\$1')}"`);
    return ['talpore', 'analyze', ...args].map(quote).join(' ');
  };

  // The export panel: for each loop the session used, its command line and a button for
  // each format. `exportRun(args)` gives { exit_code, text }.
  page.showExports = function (box, commands, exportRun, status, t) {
    box.replaceChildren();
    commands.forEach((args) => {
      const loop = t(args[args.indexOf('--loop') + 1] === 'closed' ? 'closedLoop' : 'openLoop');
      const block = document.createElement('div');
      block.className = 'export-command';
      const code = document.createElement('code');
      code.textContent = page.commandLine(args);
      const hint = document.createElement('span');
      hint.className = 'hint';
      hint.textContent = t('exportHint');
      block.append(code, hint, document.createElement('br'));
      for (const format of ['json', 'csv']) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = t('exportButton', format.toUpperCase());
        button.dataset.format = format;
        button.dataset.loop = loop;
        button.addEventListener('mousedown', (event) => event.preventDefault());
        button.addEventListener('click', async () => {
          status.textContent = t('exportRunning');
          try {
            const result = await exportRun([...args, '--format', format]);
            if (result.exit_code !== 0) {
              status.textContent = t('exportRefused', result.text);
              return;
            }
            const type = format === 'json' ? 'application/json' : 'text/csv';
            const name = t('exportFile', loop, format);
            page.download(new Blob([result.text], { type }), name);
            status.textContent = t('exportDone', name);
          } catch (error) {
            status.textContent = t('exportFailed', error);
          }
        });
        block.appendChild(button);
      }
      box.appendChild(block);
    });
  };
})(window.TalporePage = window.TalporePage || {});
