// The page served from a web host: the engine as an ES module beside it,
// made of the WebAssembly index.html began to compile at once, or, where
// that failed, of its own fetch.
import GunesHesap from './gunes-hesap.mjs';
import { start } from './app.js';

const compiled = Promise.resolve(self.ghCompiled).catch(() => null);

start(async () => {
  const wasm = await compiled;
  if (!wasm) return GunesHesap();
  return GunesHesap({
    instantiateWasm: (imports, ready) => {
      WebAssembly.instantiate(wasm, imports).then((instance) => ready(instance, wasm));
      return {};
    },
  });
});
