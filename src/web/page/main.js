// The page served from a web host: the engine as an ES module beside it.
import GunesHesap from './gunes-hesap.mjs';
import { start } from './app.js';

start(GunesHesap);
