// The program's 80x25 screen and 640x480 chart scaled whole to the room the window
// leaves them, keeping their proportions: from a phone to a wall screen nothing is cut
// off and nothing needs scrolling.
'use strict';

(function (page) {
  const CHART_WIDTH = 640;
  const CHART_HEIGHT = 480;
  const ROWS = 25;
  const FRAME_PADDING = 4;  // #screen-frame's, in page.css

  // The CSS size of the chart: as large as fits. Where the device pixels allow at least
  // twice the chart's own, a whole multiple of them, so every chart pixel gets the same
  // number of device pixels; a little smaller, but crisp.
  page.chartSize = function (width, height, devicePixels) {
    const scale = Math.max(0.01, Math.min(width / CHART_WIDTH, height / CHART_HEIGHT));
    const device = scale * devicePixels;
    const whole = Math.floor(device);
    const chosen = whole >= 2 ? whole / devicePixels : scale;
    return { width: CHART_WIDTH * chosen, height: CHART_HEIGHT * chosen };
  };

  // Fits the console and the chart into the stage; called again on every resize.
  page.fitStage = function (parts) {
    const { stage, frame, consoleBox, chartBox, canvas, controls, readout } = parts;
    const width = stage.clientWidth;
    const room = stage.clientHeight;
    const terminal = consoleBox.querySelector('.xterm-screen');
    if (terminal && terminal.offsetWidth > 0) {
      // The terminal keeps its own font size; a transform scales it whole, to a size at
      // which every row is a whole number of device pixels, so no seam shows between rows.
      const naturalWidth = consoleBox.offsetWidth;
      const naturalHeight = consoleBox.offsetHeight;
      const border = frame.offsetWidth - frame.clientWidth + 2 * FRAME_PADDING;
      const devicePixels = window.devicePixelRatio || 1;
      const rowPixels = (naturalHeight / ROWS) * devicePixels;
      let scale = Math.min((width - border) / naturalWidth, (room - border) / naturalHeight);
      const whole = Math.floor(rowPixels * scale) / rowPixels;
      if (whole > 0) scale = whole;
      consoleBox.style.transform = `scale(${scale})`;
      frame.style.width = `${naturalWidth * scale}px`;
      frame.style.height = `${naturalHeight * scale}px`;
    }
    if (!chartBox.hidden) {
      // Room kept under the canvas for the cursor's read-out and the chart's buttons.
      const below = controls.offsetHeight + readout.offsetHeight;
      const size = page.chartSize(width, room - below, window.devicePixelRatio || 1);
      canvas.style.width = `${size.width}px`;
      canvas.style.height = `${size.height}px`;
    }
  };
})(window.TalporePage = window.TalporePage || {});
