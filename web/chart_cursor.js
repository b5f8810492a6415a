// The chart's cursor on the page: the pointer (mouse or finger) over the canvas and the
// arrow keys go to the program, which reads out the marked point (the same read-out
// functions as the window); the page shows the marked copy and the read-out as selectable
// text under the canvas. page.js installs it on its side of the host.
'use strict';

window.TalporeChartCursor = {
  install(page, canvas, saveButton) {
    const context = canvas.getContext('2d');
    const readout = document.createElement('pre');
    readout.id = 'chart-readout';
    readout.setAttribute('aria-live', 'polite');
    canvas.insertAdjacentElement('afterend', readout);
    canvas.style.touchAction = 'none';  // a finger moves the cursor, not the page

    let open = false;
    let events = [];
    let waiter = null;
    let plain = null;   // the chart as the program drew it
    let marked = null;  // the copy with the marker, when shown

    function deliver() {
      if (waiter === null || events.length === 0) return;
      const resolve = waiter;
      waiter = null;
      resolve(events.shift());
    }
    function push(event) {
      if (!open) return;
      // Only the last of the pointer's moves still waiting matters.
      const last = events[events.length - 1];
      if (event.kind === 1 && last && last.kind === 1) events[events.length - 1] = event;
      else events.push(event);
      deliver();
    }

    canvas.addEventListener('pointermove', (event) => {
      // A move of nothing is the browser's own, after the layout changed under the pointer.
      if (event.movementX === 0 && event.movementY === 0) return;
      const box = canvas.getBoundingClientRect();
      const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
      const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
      push({ kind: 1, x, y, code: 0, shift: 0 });
    });
    const arrows = { ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4 };
    document.addEventListener('keydown', (event) => {
      if (!open || event.target === saveButton) return;
      let code = arrows[event.key] || 0;
      if (code === 0 && event.key.length === 1 && /[ a-zA-Z]/.test(event.key)) {
        code = event.key.charCodeAt(0);
      }
      if (code === 0) return;
      event.preventDefault();
      push({ kind: 2, x: 0, y: 0, code, shift: event.shiftKey ? 1 : 0 });
    });
    // The saved PNG is the chart itself, without the marker: the canvas holds the plain
    // picture while the save button's own handler takes its snapshot.
    saveButton.addEventListener('click', () => {
      if (marked === null) return;
      context.putImageData(plain, 0, 0);
      setTimeout(() => { if (marked !== null) context.putImageData(marked, 0, 0); }, 0);
    }, true);

    function image(rgba, width, height) {
      return new ImageData(new Uint8ClampedArray(rgba.buffer), width, height);
    }

    Object.assign(page, {
      openCursorChart(rgba, width, height) {
        open = true;
        events = [];
        marked = null;
        readout.textContent = '';
        plain = image(rgba, width, height);
        page.showChart(rgba, width, height).then(() => {
          open = false;
          marked = null;
          readout.textContent = '';
          events = [{ kind: 0, x: 0, y: 0, code: 0, shift: 0 }];
          deliver();
        });
      },
      nextCursorEvent() {
        return new Promise((resolve) => {
          waiter = resolve;
          deliver();
        });
      },
      showCursorChart(rgba, width, height, text) {
        if (!open) return;
        marked = image(rgba, width, height);
        context.putImageData(marked, 0, 0);
        readout.textContent = text;
      },
    });
  },
};
