// The chart's cursor on the page: the pointer (mouse or finger) over the canvas goes to
// the program, which reads out the marked point (the same read-out functions as the
// window); the arrows and the chart's letters reach it as typed keys of the chart's line.
// The page shows the marked copy and the read-out as selectable text under the canvas.
// page.js installs it on its side of the host.
'use strict';

window.TalporeChartCursor = {
  // `host.pointerAt(x, y)` hands a chart pixel to the program; `host.drawChart(rgba)`
  // paints RGBA bytes on the canvas (null: the chart without the marker).
  install(host, canvas, saveButton) {
    const readout = document.getElementById('chart-readout');
    canvas.style.touchAction = 'none';  // a finger moves the cursor, not the page
    let marked = null;  // the marked copy's RGBA bytes, while one is shown

    canvas.addEventListener('pointermove', (event) => {
      // A move of nothing is the browser's own, after the layout changed under the pointer.
      if (event.movementX === 0 && event.movementY === 0) return;
      const box = canvas.getBoundingClientRect();
      const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
      const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
      host.pointerAt(x, y);
    });
    // The saved PNG is the chart itself, without the marker: the canvas holds the plain
    // picture while the save button's own handler takes its snapshot.
    saveButton.addEventListener('click', () => {
      if (marked === null) return;
      host.drawChart(null);
      setTimeout(() => marked && host.drawChart(marked), 0);
    }, true);

    return {
      show(rgba, text) {
        marked = rgba.slice();
        host.drawChart(marked);
        readout.textContent = text;
      },
      clear() {
        marked = null;
        readout.textContent = '';
      },
    };
  },
};
