// Writes the one self-contained page: the template with the emulator, its
// style, our style and script, the program (its WebAssembly inside) and the
// font put in place, and at the top our licence and the notices of what came
// from elsewhere.
// Usage: node assemble.mjs OUT key=FILE ...  (keys as in the template)
import { readFileSync, writeFileSync } from 'node:fs';

const [out, ...pairs] = process.argv.slice(2);
const files = Object.fromEntries(pairs.map((pair) => {
  const at = pair.indexOf('=');
  return [pair.slice(0, at), pair.slice(at + 1)];
}));
const text = (key) => readFileSync(files[key], 'utf8');

// Inside <script> and <style> only a closing tag can end the element early;
// in scripts "<\/" means the same as "</" wherever it can stand.
const script = (source, key) => {
  if (/<!--/.test(source)) throw new Error(`${key}: "<!--" would confuse the page's parser`);
  return source.replace(/<\/(script)/gi, '<\\/$1');
};
const style = (source, key) => {
  if (/<\/style/i.test(source)) throw new Error(`${key}: a closing style tag`);
  return source;
};
const comment = (source) => source.replace(/--/g, '- -');
// Debian's copyright file of the font: the stanza of the fonts themselves.
const fontNotice = (copyright) => {
  const start = copyright.indexOf('Files: *');
  const end = copyright.indexOf('\nFiles:', start + 1);
  if (start < 0) throw new Error('no licence of the fonts in their copyright file');
  return copyright.slice(start, end < 0 ? undefined : end).trim();
};

const notices = [
  'Gioco del Poker, one page, under this licence:',
  text('ownLicense').trim(),
  '',
  'Inside it, from elsewhere:',
  '',
  'xterm.js (the terminal emulator), under this licence:',
  text('xtermLicense').trim(),
  '',
  'DejaVu Sans Mono, the glyphs of code page 437 taken from the font (the',
  'names "Bitstream" and "Vera" are in none of them), under this licence:',
  fontNotice(text('fontCopyright')),
].join('\n');

const parts = {
  '<!--@NOTICES@-->': `<!--\n${comment(notices)}\n-->`,
  '@FONT@': readFileSync(files.font).toString('base64'),
  '/*@XTERM_CSS@*/': style(text('xtermCss'), 'xtermCss'),
  '/*@PAGE_CSS@*/': style(text('pageCss'), 'pageCss'),
  '/*@XTERM_JS@*/': script(text('xtermJs'), 'xtermJs'),
  // Every glyph the screen can show, for the page to measure before a game.
  '/*@SCREEN_GLYPHS@*/': script(JSON.stringify(text('glyphs').trim()), 'glyphs'),
  // The classic palette in ANSI's order, from the renderer's table.
  '/*@SCREEN_PALETTE@*/': script(JSON.stringify(JSON.parse(text('palette'))), 'palette'),
  '/*@SPOKEN_JS@*/': script(text('spokenJs'), 'spokenJs'),
  '/*@PAGE_JS@*/': script(text('pageJs'), 'pageJs'),
  '/*@PROGRAM_JS@*/': script(text('programJs'), 'programJs'),
};

let page = text('template');
for (const [mark, content] of Object.entries(parts)) {
  if (!page.includes(mark)) throw new Error(`the template has no ${mark}`);
  page = page.replace(mark, () => content);
}
writeFileSync(out, page);
