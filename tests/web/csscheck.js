// Checks stylesheets with css-tree (Debian's node-css-tree): every parse
// error, and every declaration whose property is unknown or whose value does
// not match the property's syntax, is printed as FILE:LINE: TEXT. Exits 1
// if there was any, 0 otherwise.
//
// usage: NODE_PATH=/usr/share/nodejs node csscheck.js FILE...
'use strict';
const fs = require('fs');
const csstree = require('css-tree');

let cFaults = 0;
function report(file, line, text) {
  console.log(`${file}:${line}: ${text}`);
  cFaults++;
}

for (const file of process.argv.slice(2)) {
  const text = fs.readFileSync(file, 'utf8');
  const ast = csstree.parse(text, {
    positions: true,
    onParseError: (e) => report(file, e.line, `parse error: ${e.formattedMessage || e.message}`),
  });
  // The custom properties: a value that uses var() is checked with the
  // first value given to each of them put in its place.
  const custom = new Map();
  csstree.walk(ast, (node) => {
    if (node.type === 'Declaration' && node.property.startsWith('--') && !custom.has(node.property))
      custom.set(node.property, csstree.generate(node.value).trim());
  });
  csstree.walk(ast, (node) => {
    if (node.type === 'Declaration') {
      if (node.property.startsWith('--'))
        return;
      let m;
      let value = csstree.generate(node.value);
      if (/var\(/.test(value)) {
        let unknown = null;
        value = value.replace(/var\((--[\w-]+)\)/g, (all, name) => {
          if (!custom.has(name))
            unknown = name;
          return custom.get(name) || '';
        });
        if (unknown) {
          report(file, node.loc.start.line, `${node.property}: no custom property ${unknown}`);
          return;
        }
        m = csstree.lexer.matchProperty(node.property, csstree.parse(value, { context: 'value' }));
      } else {
        m = csstree.lexer.matchDeclaration(node);
      }
      if (m.error)
        report(file, node.loc.start.line, `${node.property}: ${m.error.message.split('\n')[0]}`);
    } else if (node.type === 'PseudoClassSelector' || node.type === 'PseudoElementSelector') {
      // a misspelt pseudo-class is no syntax error, but matches nothing
      const known = ['hover', 'focus', 'link', 'visited', 'has', 'first-child',
                     'last-child', 'only-child', 'root', 'focus-visible', 'not',
                     'before', 'after', 'active', 'nth-child'];
      if (!known.includes(node.name))
        report(file, node.loc.start.line, `unknown pseudo-class :${node.name}`);
    }
  });
}
process.exit(cFaults ? 1 : 0);
