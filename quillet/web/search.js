// The search page of quillet's pages (quillet -S). It works from file://,
// without a server: the index comes as a script, searchidx.js, that calls
// quilletIndex() with the data, which this script defines.
//
// The index holds one entry per page, in the order the pages were written:
// a kind letter, the name (without a function's parameter list, which is
// kept apart), the page file, and the source file by runs of entries. A
// search looks for the typed text in one lower-case text of all names, one
// name a line, so every keystroke is a few string searches over one string
// rather than a loop over objects. Matches are ranked: the whole name (or
// its part after the last "::"), then a prefix of either, then any other
// place in the name; within a rank they keep the order of the pages.
'use strict';

var quilletIndex = (function () {
  var KINDS = {
    f: 'function', c: 'class', d: 'define', t: 'typedef', g: 'glossary entry',
    s: 'source file', a: 'category', u: 'declaration'
  };
  // matches listed at most; the count says how many there are in all
  var LIMIT = 100;

  var data = null;

  function load(kinds, names, params, pages, files, runs) {
    var count = kinds.length;
    var lower = names.toLowerCase();
    var shown = null;
    if (lower.length !== names.length) {
      // a character whose lower case is longer: names one by one
      shown = names.split('\n');
      lower = shown.map(function (s) { return s.toLowerCase(); }).join('\n');
    }
    var text = '\n' + lower + '\n';
    // starts[i]: where name i begins in text, so its line end is at
    // starts[i + 1] - 1 (starts[count] is the length of text)
    var starts = new Int32Array(count + 1);
    var pos = 0;
    for (var i = 0; i < count; i++) {
      starts[i] = pos + 1;
      pos = text.indexOf('\n', pos + 1);
    }
    starts[count] = text.length;
    // tails[i]: where the part after the last "::" of name i begins
    var tails = starts.slice(0, count);
    var entry = 0;
    for (pos = text.indexOf('::'); pos >= 0; pos = text.indexOf('::', pos + 2)) {
      while (starts[entry + 1] <= pos)
        entry++;
      tails[entry] = pos + 2;
    }
    data = {
      count: count, kinds: kinds, text: text, starts: starts, tails: tails,
      names: names, shown: shown, params: params, paramStarts: lineStarts(params, count),
      pages: pages, pageStarts: lineStarts(pages, count), files: files, runs: runs
    };
  }

  // Where each of the count lines of text begins, and its length after the
  // last: the lines are cut out only for the matches listed.
  function lineStarts(text, count) {
    var starts = new Int32Array(count + 1);
    var pos = -1;
    for (var i = 0; i < count; i++) {
      starts[i] = pos + 1;
      pos = text.indexOf('\n', pos + 1);
      if (pos < 0)
        pos = text.length;
    }
    starts[count] = text.length + 1;
    return starts;
  }

  function line(text, starts, i) {
    return text.substring(starts[i], starts[i + 1] - 1);
  }

  // A page file; ".htm" is left out of the index where it is the only
  // period of the name.
  function pageOf(i) {
    var page = line(data.pages, data.pageStarts, i);
    return page.indexOf('.') < 0 ? page + '.htm' : page;
  }

  // The source file of entry i: runs holds pairs of a first entry and a
  // file number, ascending.
  function fileOf(i) {
    var runs = data.runs, lo = 0, hi = runs.length / 2 - 1;
    if (hi < 0)
      return '';
    while (lo < hi) {
      var mid = (lo + hi + 1) >> 1;
      if (runs[2 * mid] <= i)
        lo = mid;
      else
        hi = mid - 1;
    }
    var file = runs[2 * lo + 1];
    return file >= 0 ? data.files[file] : '';
  }

  function nameOf(i) {
    if (data.shown)
      return data.shown[i];
    return data.names.substring(data.starts[i] - 1, data.starts[i + 1] - 2);
  }

  // The matches of query (already in lower case, without line ends), best
  // first, at most LIMIT, and how many there are in all.
  function search(query) {
    var ranks = [[], [], []], total = 0;
    var text = data.text, starts = data.starts, tails = data.tails;
    var cch = query.length;
    var entry = 0;
    var pos = cch ? text.indexOf(query, 1) : -1;
    while (pos >= 0) {
      while (starts[entry + 1] <= pos)
        entry++;
      var start = starts[entry], end = starts[entry + 1] - 1, tail = tails[entry];
      var rank = 2;
      if (text.startsWith(query, start))
        rank = end - start === cch ? 0 : 1;
      if (rank && tail !== start && text.startsWith(query, tail))
        rank = end - tail === cch ? 0 : 1;
      total++;
      if (ranks[rank].length < LIMIT)
        ranks[rank].push(entry);
      pos = text.indexOf(query, end + 1);
    }
    return { total: total, entries: ranks[0].concat(ranks[1], ranks[2]).slice(0, LIMIT) };
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className)
      e.className = className;
    if (text)
      e.textContent = text;
    return e;
  }

  var input = document.getElementById('ql-query');
  var list = document.getElementById('ql-results');
  var status = document.getElementById('ql-count');

  function show(typed) {
    var query = typed.replace(/[\r\n]+/g, ' ').trim().toLowerCase();
    list.textContent = '';
    if (!query) {
      status.textContent = 'Type a part of the name of a declaration, source file, category or glossary entry.';
      return;
    }
    var found = search(query);
    var items = document.createDocumentFragment();
    found.entries.forEach(function (i) {
      var li = element('li');
      var a = element('a', '', nameOf(i) + line(data.params, data.paramStarts, i));
      a.href = pageOf(i);
      li.appendChild(a);
      li.appendChild(element('span', 'ql-kind', KINDS[data.kinds.charAt(i)] || KINDS.u));
      var file = fileOf(i);
      if (file)
        li.appendChild(element('span', 'ql-file', file));
      items.appendChild(li);
    });
    list.appendChild(items);
    if (!found.total)
      status.textContent = 'No name contains \u201c' + typed.trim() + '\u201d.';
    else if (found.total === 1)
      status.textContent = '1 match.';
    else if (found.total > found.entries.length)
      status.textContent = found.total + ' matches; the first ' + found.entries.length + ' are listed.';
    else
      status.textContent = found.total + ' matches.';
  }

  function onInput() {
    show(input.value);
    // the address keeps the query, so that it can be bookmarked
    try {
      history.replaceState(null, '', '?q=' + encodeURIComponent(input.value));
    } catch (e) {
      // some browsers keep file:// addresses as they are
    }
  }

  // Enter opens the first match.
  function onSubmit(event) {
    event.preventDefault();
    var first = list.querySelector('a');
    if (first)
      location.href = first.href;
  }

  window.addEventListener('load', function () {
    if (!data)
      status.textContent = 'The search index (searchidx.js) was not found beside this page.';
  });

  return function (kinds, names, params, pages, files, runs) {
    load(kinds, names, params, pages, files, runs);
    input.addEventListener('input', onInput);
    document.getElementById('ql-form').addEventListener('submit', onSubmit);
    var query = new URLSearchParams(location.search).get('q');
    if (query) {
      input.value = query;
      show(query);
    }
  };
})();
