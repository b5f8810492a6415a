// Whole sessions, typed as a user would type them. Each line is ended by Enter; a chart
// waits for an empty line (Enter, or a click, in the page).
const lines = (...typed) => typed.map((line) => line + '\n').join('');

const BACKSPACE = '\x7f';

// G(s) = (s + 3) / (s^3 + 3s^2 + 4s + 2): zero -3, poles -1 and -1 ± j; H = 1.
// The degree 8, the letter and the gain 0 are refused on the way.
const entry = lines('1', '8', '1', 'x', '1', '3', '3', '1', '3', '4', '2', '0', '1', 'S');

export const sessions = [
  {
    name: 'start-up screen, menu refusals and the missing-function box',
    keys: lines('7', '-1', '1.5', '2x', '', '3 ', ' 3', '', '27' + BACKSPACE, '', '0'),
  },
  {
    name: 'an entry, its report, the frequency charts and table',
    keys: entry +
      lines('2', '1', '0', '1E-2', '7', '4', '', '2', '1E-2', '3', 'S', 'N', '0') +
      lines('3', '1', '0.1', '3', '', '0', '0'),
  },
  {
    name: 'time responses: the missing-input box, partial fractions, oscillograms, values table',
    // G(s) = (s + 4) / (s^2 + 2s + 5): poles -1 ± 2j.
    keys: lines('1', '1', '1', '4', '2', '1', '2', '5', '1', 'S') +
      lines('4', '2', '', '1', '2', '2') + 'x' +
      lines('3', '10', '', 'S', 'N') +
      lines('1', '3', '2', '1.5', '3', '8', '', '0') +
      lines('5', '1', '1', '3', '6', '', '0') +
      // The step response of the third-order G(s): a real pole beside the pair.
      entry + lines('4', '1', '2', '2') + 'x' + lines('3', '10', '', 'S', 'N', '0', '0'),
  },
  {
    name: 'the direct and inverse root locus, and the improper closed-loop box',
    keys: entry +
      lines('6', '1', '100', '', '2', '50', '', '0') +
      // G(s) = -s / (s + 1) with H = 1: D + H·N is a constant, so the closed loop is refused.
      lines('1', '1', '-1', '0', '1', '1', '1', '1', 'S', '5', '', '0'),
  },
];
