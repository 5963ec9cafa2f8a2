// Listening in the page, loaded only for a player who turned it on (Listen=1), when the game asks
// for the words it listens for (Module.listenWords). A worker (listen-worker.js) fetches the
// listening module and its model at once, while the start screen waits. The microphone is asked
// for when the game starts (Module.startCapture, within the player's gesture, which lets its
// sound run): the browser brings its sound to 16 kHz mono, and an AudioWorklet sends it to the
// worker in blocks of 32 ms as 16-bit samples. Each word the worker hears goes to the game
// (_ListenerHeard). Where the page cannot listen, one line on it says why (Module.onListenProblem)
// and the game plays by keys and clicks.
(function () {
  const RATE = 16000;
  const BLOCK = 512;
  const PROCESSOR = `registerProcessor('listen-capture', class extends AudioWorkletProcessor {
    constructor() {
      super();
      this.block = new Int16Array(${BLOCK});
      this.filled = 0;
    }
    process([input]) {
      for (const sample of input[0] ?? []) {
        this.block[this.filled++] = Math.max(-32768, Math.min(32767, Math.round(sample * 32768)));
        if (this.filled < ${BLOCK}) continue;
        this.port.postMessage(this.block, [this.block.buffer]);
        this.block = new Int16Array(${BLOCK});
        this.filled = 0;
      }
      return true;
    }
  });`;
  const words = Module.listenWords.split(' ');
  let failed = false;
  function cannotListen(why) {
    if (failed) return;
    failed = true;
    Module.onListenProblem?.(`Cadexa cannot listen: ${why}; play by keys and clicks`);
  }

  const worker = new Worker(new URL('listen-worker.js', document.currentScript.src));
  worker.onmessage = ({ data }) => {
    if (data.error) cannotListen(data.error);
    for (const { word, ago } of data.heard ?? []) {
      const index = words.indexOf(word);
      if (index >= 0) Module._ListenerHeard(index, ago);
    }
  };
  worker.onerror = () => cannotListen('its listening module cannot be loaded');
  worker.postMessage({ words: Module.listenWords });

  // Why getUserMedia refused, in a player's words.
  const REFUSALS = {
    NotAllowedError: 'the microphone was not allowed',
    NotFoundError: 'there is no microphone',
    NotReadableError: 'the microphone cannot be opened',
  };
  Module.startCapture = async function () {
    if (!navigator.mediaDevices?.getUserMedia || !window.AudioWorkletNode) {
      cannotListen('this browser gives the page no microphone here');
      return;
    }
    // Made within the gesture, so that it runs.
    const context = new AudioContext({ sampleRate: RATE });
    try {
      const stream = await navigator.mediaDevices.getUserMedia({ audio: { channelCount: 1 } });
      await context.audioWorklet.addModule(
        URL.createObjectURL(new Blob([PROCESSOR], { type: 'text/javascript' })));
      const capture = new AudioWorkletNode(context, 'listen-capture', {
        numberOfOutputs: 0, channelCount: 1, channelCountMode: 'explicit',
      });
      capture.port.onmessage = ({ data }) => worker.postMessage({ samples: data }, [data.buffer]);
      context.createMediaStreamSource(stream).connect(capture);
    } catch (error) {
      context.close();
      cannotListen(REFUSALS[error.name] ?? `the microphone cannot be opened (${error.name})`);
    }
  };
  // The game started before this script had loaded.
  if (Module.captureWanted) Module.startCapture();
})();
