// Keys and links as the program receives them: which key stands for which typed byte
// while a chart is up, which keys copy and paste, and the keys a link's system types
// into the entry dialogue. Plain functions of their arguments, shared by the page's
// other scripts through window.TalporePage.
'use strict';

(function (page) {
  // While a chart is up the keys go on into the same typed stream the console reads:
  // Enter ends the chart's line; Esc stands for Enter. Null: the key types nothing.
  // The arrows move a chart's cursor: the bytes a terminal sends for them, with Shift.
  const ARROWS = { ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D' };
  page.chartKeyText = function (event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return null;
    if (ARROWS[event.key]) return (event.shiftKey ? '\x1b[1;2' : '\x1b[') + ARROWS[event.key];
    if (event.key === 'Enter' || event.key === 'Escape') return '\r';
    if (event.key === 'Backspace') return '\x7f';
    if (event.key.length === 1) return event.key;
    return null;
  };

  const withCommand = (event) => (event.ctrlKey || event.metaKey) && !event.altKey;
  // Ctrl+V, Cmd+V and Ctrl+Shift+V: the browser's own paste.
  page.isPasteKey = (event) => withCommand(event) && event.key.toLowerCase() === 'v';
  page.isCopyKey = (event) => withCommand(event) && !event.shiftKey && event.key.toLowerCase() === 'c';

  // A number as a link may carry it: what the entry dialogue's conversion reads, and no
  // other character, so nothing else can reach the program or the page.
  const NUMBER = /^[0-9eE.+-]{1,32}$/;
  const MAX_COEFFICIENTS = 8;

  // The system of a link "num=1,2&den=1,3,2&h=1" (h may be left out: 1), checked for its
  // form. Returns null when the link holds no system, { error } when it cannot be one,
  // and otherwise { num, den, h } as the texts to type.
  page.parseSystemLink = function (hash, t) {
    const text = withoutLanguage(hash.replace(/^#/, ''));
    if (text === '') return null;
    const known = ['num', 'den', 'h'];
    // Not URLSearchParams: it reads '+' as a blank, and 1e+5 is a number.
    const params = new Map();
    for (const field of text.split('&')) {
      const at = field.indexOf('=');
      const key = at < 0 ? field : field.slice(0, at);
      if (!known.includes(key)) return { error: t('linkUnknownField') };
      if (params.has(key)) return { error: t('linkFieldTwice', key) };
      try {
        params.set(key, decodeURIComponent(at < 0 ? '' : field.slice(at + 1)));
      } catch {
        return { error: t('linkUnreadable') };
      }
    }
    if (!params.has('num') || !params.has('den')) return { error: t('linkNoSystem') };
    const system = {};
    for (const key of known) {
      if (key === 'h' && !params.has('h')) {
        system.h = '1';
        continue;
      }
      const values = params.get(key).split(',');
      if (key !== 'h' && values.length > MAX_COEFFICIENTS) {
        return { error: t('linkTooMany', key, MAX_COEFFICIENTS) };
      }
      if (key === 'h' && values.length !== 1) return { error: t('linkOneGain') };
      if (!values.every((value) => NUMBER.test(value))) {
        return { error: t('linkNotNumber', key) };
      }
      system[key] = key === 'h' ? values[0] : values;
    }
    return system;
  };

  // The keys a user types to enter the system at the main menu: choice 1, each degree
  // and coefficient, the gain and the confirmation, each line ended by Enter.
  page.entryKeys = function (system, yes) {
    const lines = ['1', String(system.num.length - 1), ...system.num,
      String(system.den.length - 1), ...system.den, system.h, yes];
    return lines.map((line) => line + '\r').join('');
  };

  // "num=1,2&den=1,3,2&h=1" as the address of this page, with the language when it is
  // not the default one.
  page.linkAddress = function (link, language) {
    const fields = [link, language && language !== 'it' ? `lang=${language}` : ''];
    return location.origin + location.pathname + location.search + '#' +
      fields.filter((field) => field !== '').join('&');
  };

  // The language of a link's "lang=CODE" field (letters only), or null.
  page.linkLanguage = function (hash) {
    for (const field of hash.replace(/^#/, '').split('&')) {
      const found = /^lang=([a-z]{2,3})$/.exec(field);
      if (found) return found[1];
    }
    return null;
  };

  // The link without its language field, which says nothing of the system.
  function withoutLanguage(text) {
    return text.split('&').filter((field) => !field.startsWith('lang=')).join('&');
  }
})(window.TalporePage = window.TalporePage || {});
