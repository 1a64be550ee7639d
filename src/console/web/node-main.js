// Runs the web build's program under node, as the native one runs: the
// command line, the environment, standard input, output and error, the
// exit status.
const createDetcomplejos = require('./site/detcomplejos.js');
createDetcomplejos({ arguments: process.argv.slice(2) });
