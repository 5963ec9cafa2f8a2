// Writes a smaller copy of the program's JavaScript for the site: local names shortened and dead
// code dropped. Top-level names and properties stay as they are, for the page and the program's
// own JavaScript call each other through them (Module, FS, Module.onSetting...).
// Usage: node minify_script.cjs INPUT OUTPUT   (Debian's terser on NODE_PATH)
'use strict';
const fs = require('fs');
const { minify } = require('terser');

const [input, output] = process.argv.slice(2);
minify(fs.readFileSync(input, 'utf8'), { compress: true, mangle: true })
  .then((result) => fs.writeFileSync(output, result.code))
  .catch((error) => {
    console.error(`minify_script: ${input}: ${error.message}`);
    process.exit(1);
  });
