// The page's listening worker. Told the words to listen for, it fetches the listening module and
// the model (only now: for a player who listens) and opens the recogniser; then it decodes the
// microphone's sound as the page sends it, 16 kHz mono 16-bit, and sends back each word heard
// with how many milliseconds of sound came after its end. Messages to the page: { ready: true },
// { error: why }, { heard: [{ word, ago }] }.
importScripts('listen.js');

// The files of the model, as the module reads them under /model.
const MODEL_FILES = ['en-us/feat.params', 'en-us/mdef', 'en-us/means', 'en-us/noisedict',
  'en-us/sendump', 'en-us/transition_matrices', 'en-us/variances', 'cmudict-en-us.dict'];

async function open(words) {
  const [module, ...files] = await Promise.all([createListenModule(),
    ...MODEL_FILES.map(async (file) => {
      const response = await fetch(`model/${file}`);
      if (!response.ok) throw new Error(`its model's ${file} cannot be fetched (${response.status})`);
      return new Uint8Array(await response.arrayBuffer());
    })]);
  module.FS.mkdirTree('/model/en-us');
  MODEL_FILES.forEach((file, index) => module.FS.writeFile(`/model/${file}`, files[index]));
  const error = module.ccall('ListenOpen', 'string', ['string'], [words]);
  if (error) throw new Error(error);
  return module;
}

let opening = null;
self.onmessage = async ({ data }) => {
  if (data.words) {
    opening = open(data.words);
    opening.then(() => postMessage({ ready: true }),
      (error) => postMessage({ error: error.message }));
    return;
  }
  // Sound that comes while the model loads waits for it, in order.
  const module = await opening.catch(() => null);
  if (!module) return;
  const lines = module.ccall('ListenFeed', 'string', ['array', 'number'],
    [new Uint8Array(data.samples.buffer), data.samples.length]);
  const heard = lines.split('\n').filter(Boolean).map((line) => {
    const [word, ago] = line.split(' ');
    return { word, ago: Number(ago) };
  });
  if (heard.length > 0) postMessage({ heard });
};
