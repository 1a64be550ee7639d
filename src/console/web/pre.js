// The JavaScript host of the web side (host.cpp calls Module.host). The page
// gives its own (its terminal, or a script and the output it collects); under
// node, without one, the program's standard input, output and error are
// node's file descriptors 0, 1 and 2, its files node's files, and its
// environment node's.
// Module.environment, where given, is the program's whole environment.
if (!Module.host && typeof process === 'object' && typeof require === 'function') {
  Module.host = (function nodeHost() {
    const fs = require('fs');
    const tty = require('tty');
    const waitCell = new Int32Array(new SharedArrayBuffer(4));
    let errorNumber = 0;
    // Waits `ms` milliseconds without leaving the call.
    const sleep = (ms) => Atomics.wait(waitCell, 0, 0, ms);
    // Calls `call` again while the descriptor is not ready; returns its
    // result, or -1 with the error's Linux number kept.
    function retrying(call) {
      for (;;) {
        try {
          return call();
        } catch (e) {
          if (e.code === 'EAGAIN') { sleep(1); continue; }
          if (e.code === 'EOF') return 0;
          errorNumber = -(e.errno || -5);
          return -1;
        }
      }
    }
    return {
      inputIsTerminal: () => false,  // node runs scripts only
      outputIsTerminal: () => tty.isatty(1),
      columns: () => (tty.isatty(1) && process.stdout.columns) || 80,
      takeResized: () => false,
      readStream: (into) => retrying(() => fs.readSync(0, into, 0, into.length, null)),
      takeByte: () => -2,
      readByte: async () => -2,
      write(fd, bytes) {
        while (bytes.length > 0) {
          const n = retrying(() => fs.writeSync(fd, bytes, 0, bytes.length));
          if (n < 0) return -1;
          bytes = bytes.subarray(n);
        }
        return 0;
      },
      openFile: (name) => retrying(() => fs.openSync(name, 'w')),
      closeFile: (fd) => retrying(() => { fs.closeSync(fd); return 0; }),
      errorNumber: () => errorNumber,
      // Ends the run as the interrupt key or a pipe without a reader ends it.
      die(status) {
        if (status === 130) process.kill(process.pid, 'SIGINT');
        process.exit(status);
      },
    };
  })();
  Module.environment = process.env;
}
// The environment is the host's alone (node's, or the page's): none of the
// defaults that emscripten sets.
if (Module.environment) {
  Module.preRun = [].concat(Module.preRun || [], () => {
    for (const name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) ENV[name] = undefined;
    Object.assign(ENV, Module.environment);
  });
}
