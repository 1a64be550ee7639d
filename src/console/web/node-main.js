// Runs the web build's program under node, as the native one runs: the
// command line, the environment, standard input, output and error, the
// exit status.
const fs = require('fs');
const path = require('path');
const createDetcomplejos = require('./site/detcomplejos.js');
const wasm = path.join(__dirname, 'site', 'detcomplejos.wasm');
createDetcomplejos({
  arguments: process.argv.slice(2),
  // The program's wasm from its file (node's fetch takes no path).
  instantiateWasm(imports, receiveInstance) {
    WebAssembly.instantiate(fs.readFileSync(wasm), imports).then((r) => receiveInstance(r.instance));
    return {};
  },
});
