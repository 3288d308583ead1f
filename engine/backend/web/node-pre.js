// The headless build under node sees the machine's environment (HOME, XDG_DATA_HOME), as the
// native build does.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  Object.assign(ENV, process.env);
});
