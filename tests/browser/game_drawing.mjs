// Runs in a page before its own scripts (page.evaluateOnNewDocument), for the browser tests and
// the benchmark. Keeps the WebGL 2 context the page makes, as the page made it, in
// window.gameDrawing.context: a probe asking for it first would make it with attributes of its
// own. Sets window.gameDrawing.drew on every clear or draw call, which the probes reset: whether
// a frame was drawn cannot be read from its buffer, which reads black, not transparent, when the
// context has no alpha.
export function watchGameDrawing() {
  const drawing = { context: null, drew: false };
  window.gameDrawing = drawing;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const context = getContext.apply(this, args);
    if (args[0] === 'webgl2' && context && !drawing.context) {
      drawing.context = context;
      for (const name of ['clear', 'drawArrays', 'drawElements']) {
        const call = context[name];
        context[name] = function (...callArgs) {
          drawing.drew = true;
          return call.apply(this, callArgs);
        };
      }
    }
    return context;
  };
}
