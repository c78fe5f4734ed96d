// The page in a real browser: build-web/poker.html opened from disk in
// headless Chromium, played through its emulator as a player would, and read
// back from the rows the emulator keeps as text in the page.
//
// The waits here wait for the page to show something; their limits only keep
// a broken page from hanging the run, they time nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { isDeepStrictEqual as deepEqual } from 'node:util';
import { PATIENCE_MS, Screen, ended, launchBrowser, openPage } from './browser.mjs';
import { slowPhoneToFirstScore } from './slow_phone.mjs';

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

// The classic text-mode palette, as the page's renderer writes it.
const PALETTE = [
  '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
];

const FACE_ROWS = [
  ['     ', '  A  ', '     '],
  ['A    ', '     ', '    A'],
  ['A    ', '  A  ', '    A'],
  ['A   A', '     ', 'A   A'],
  ['A   A', '  A  ', 'A   A'],
  ['A   A', 'A   A', 'A   A'],
];

// What the emulator shows: 25 rows of text, the colours of every cell, and
// the cursor when it is shown. Rows and columns count from 1, as in the game.
function readScreen() {
  const hex = (css) => {
    const m = css.match(/\d+/g);
    if (!m) return null;
    return '#' + m.slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0')).join('');
  };
  const rows = [...document.querySelectorAll('.xterm-rows > div')];
  const screen = { text: [], fg: [], bg: [], cursor: null };
  rows.forEach((row, y) => {
    let text = '';
    const fg = [];
    const bg = [];
    for (const node of row.childNodes) {
      const element = node.nodeType === Node.ELEMENT_NODE ? node : row;
      const style = getComputedStyle(element);
      const content = node.textContent.replace(/\u00a0/g, ' ');
      if (node.nodeType === Node.ELEMENT_NODE && node.classList.contains('xterm-cursor')) {
        screen.cursor = { row: y + 1, column: text.length + 1 };
      }
      for (const _ of content) {
        fg.push(hex(style.color));
        const background = hex(style.backgroundColor);
        bg.push(background === null || style.backgroundColor === 'rgba(0, 0, 0, 0)' ? '#000000' : background);
      }
      text += content;
    }
    screen.text.push(text);
    screen.fg.push(fg);
    screen.bg.push(bg);
  });
  return screen;
}


async function screenOf(page) {
  const data = await page.evaluate(readScreen);
  return new Screen({ textRows: data.text, fg: data.fg, bg: data.bg, cursor: data.cursor });
}

// Waits until the screen satisfies `shows`, and returns it.
async function waitForScreen(page, what, shows) {
  const deadline = Date.now() + PATIENCE_MS;
  let screen;
  for (;;) {
    screen = await screenOf(page);
    if (shows(screen)) return screen;
    if (Date.now() > deadline) {
      assert.fail(`the page never showed ${what}; it shows:\n${screen.textRows.join('\n')}`);
    }
    await page.waitForTimeout(50);
  }
}

const color = (foreground, background) => `${PALETTE[foreground]} on ${PALETTE[background]}`;

// The cells show `foreground` on `background` as a player sees them: a blank
// shows no foreground, and the renderer spends no bytes on one.
function assertColors(screen, row, column, length, foreground, background, message) {
  const seen = new Set();
  for (let c = column; c < column + length; c++) {
    const shown = screen.text(row, c, 1) === ' ' ? PALETTE[foreground] : screen.fg[row - 1][c - 1];
    seen.add(`${shown} on ${screen.bg[row - 1][c - 1]}`);
  }
  assert.deepEqual([...seen], [color(foreground, background)], message);
}


// Presses "Gioca" and waits for the first letter of the opening; returns
// the milliseconds between the two as the page saw them.
async function play(page) {
  await page.evaluate(() => {
    const timing = (window.timing = {});
    document.getElementById('gioca').addEventListener('click', () => {
      timing.pressed = performance.now();
    }, { capture: true, once: true });
    const rows = document.querySelector('.xterm-rows');
    const seen = new MutationObserver(() => {
      if (rows.children[11]?.textContent[29] !== 'M') return;
      timing.firstLetter = performance.now();
      seen.disconnect();
    });
    seen.observe(rows, { subtree: true, childList: true, characterData: true });
  });
  await page.click('#gioca');
  await waitForScreen(page, 'the first letter', (s) => s.text(12, 30, 1) === 'M');
  return page.evaluate(() => window.timing.firstLetter - window.timing.pressed);
}

async function leaveOpening(page) {
  await leaveOpeningWith(page, () => page.keyboard.press('ArrowUp'));
}

// `press` gives the key that leaves: one of no character, which types
// nothing into the credits.
async function leaveOpeningWith(page, press) {
  await waitForScreen(page, 'the prompt of the opening',
    (s) => s.text(17, 20, 31) === 'premere un tasto per continuare');
  await press();
}


// The bytes IndexedDB holds for a ranking file, or null.
function storedRanking(page, name) {
  return page.evaluate((path) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/classifiche');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      get.onsuccess = () => resolve(get.result?.contents ? [...get.result.contents] : null);
      get.onerror = () => reject(get.error);
    };
  }), `/classifiche/${name}`);
}

async function waitForStored(page, name, holds) {
  const deadline = Date.now() + PATIENCE_MS;
  for (;;) {
    const bytes = await storedRanking(page, name);
    if (bytes && holds(bytes)) return bytes;
    if (Date.now() > deadline) assert.fail(`IndexedDB never held the expected ${name}`);
    await page.waitForTimeout(100);
  }
}

// The bytes a player gets by following a ranking file's download link.
async function downloaded(page, name) {
  const link = `.classifica[data-file="${name}"] .scarica`;
  assert.equal(await page.getAttribute(link, 'aria-disabled'), null, `${name} can be downloaded`);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(link)]);
  assert.equal(download.suggestedFilename(), name);
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return [...Buffer.concat(chunks)];
}

const ascii = (bytes) => String.fromCharCode(...bytes);

// Until the page keeps its size for a few frames: after a change of the
// window, the screen takes its new font.
function settled(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let last = null;
    let same = 0;
    const look = () => {
      const size = `${document.documentElement.scrollWidth}x${document.documentElement.scrollHeight}`;
      same = size === last ? same + 1 : 0;
      last = size;
      if (same >= 5) resolve();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }));
}

// The ranking is drawn before its save, and waits for Enter once it is saved.
const showsRanking = (screen) => screen.text(1, 25, 30) === ' C  L  A  S  S  I  F  I  C  A ';
const showsSavedRanking = (screen) => showsRanking(screen) && screen.text(25, 33, 13) === ' PREMERE ◄─┘ ';

test('from Gioca through the opening, the credits and the start screen into a first throw', async (t) => {
  const context = await browser.newContext();
  const page = await openPage(context);

  const toFirstLetter = await play(page);
  t.diagnostic(`from "Gioca" to the first letter: ${toFirstLetter.toFixed(1)} ms`);

  // The opening: the title spelled on red, the prompt after the tune.
  let s = await waitForScreen(page, 'the prompt of the opening',
    (screen) => screen.text(17, 20, 31) === 'premere un tasto per continuare');
  const letters = [['M', 30, 14], ['O', 31, 9], ['R', 32, 2], ['B', 36, 5],
    ['I', 37, 12], ['D', 38, 7], ['O', 39, 11], ['R', 40, 14]];
  for (const [letter, column, foreground] of letters) {
    assert.equal(s.text(12, column, 1), letter);
    assertColors(s, 12, column, 1, foreground, 4, `letter at ${column}`);
  }
  assertColors(s, 17, 20, 31, 14, 4);
  for (let row = 1; row <= 25; row++) {
    assert.deepEqual([...new Set(s.bg[row - 1])], [PALETTE[4]], `row ${row} is red`);
  }
  assert.equal(s.cursor, null, 'no cursor on the opening');
  // The tune went to the browser's audio whole: 61/18 s of samples at 48000 Hz.
  const sounds = await page.evaluate(() => window.soundsStarted);
  assert.equal(sounds.length, 1, 'one sound, the tune');
  assert.deepEqual({ ...sounds[0], peak: undefined },
    { length: Math.round((61 / 18) * 48000), rate: 48000, channels: 1, peak: undefined, state: 'running' });
  assert.ok(Math.abs(sounds[0].peak - 5000 / 32768) < 1e-3, `peak ${sounds[0].peak}`);

  // The credits, yellow on blue, the answer's cursor after "? ".
  await page.keyboard.press('ArrowUp');
  s = await waitForScreen(page, 'the credits',
    (screen) => screen.text(13, 20, 29) === 'SCHIAPPE (1) o CAMPIONI (2) ?');
  assert.equal(s.text(5, 8, 66), "QUESTO PROGRAMMA E' STATO CREATO E PROGETTATO DALL'TIRUMO SOFTWARE");
  assert.equal(s.text(7, 1, 78),
    "PER AVERE ULTERIORI INFORMAZIONI CONTATTARE IL PRESIDENTE DELL'TIRUMO SOFTWARE");
  assert.equal(s.text(14, 1, 3), '?  ');
  for (let row = 1; row <= 25; row++) {
    assertColors(s, row, 1, 80, 14, 1, `row ${row}`);
  }
  assert.deepEqual(s.cursor, { row: 14, column: 3 });

  // The start screen: title, frame, End line, question, cursor after it.
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  const title = 'G I O C O   D E L    P O K E R';
  s = await waitForScreen(page, 'the start screen', (screen) => screen.text(1, 22, 30) === title);
  assertColors(s, 1, 22, 30, 10, 0);
  assert.equal(s.text(2, 1, 80), '┌' + '─'.repeat(78) + '┐');
  assert.equal(s.text(23, 1, 80), '└' + '─'.repeat(78) + '┘');
  for (let row = 3; row <= 22; row++) {
    assert.equal(s.text(row, 1, 1) + s.text(row, 80, 1), '││', `row ${row}`);
    assertColors(s, row, 80, 1, 2, 0);
  }
  assertColors(s, 2, 1, 80, 2, 0);
  assert.equal(s.text(25, 64, 15), 'End FINE gioco ');
  assertColors(s, 25, 64, 3, 14, 0);
  assertColors(s, 25, 67, 12, 12, 0);
  const question = 'Vuoi vedere la classifica dei migliori punteggi? (1=SI) ';
  assert.equal(s.text(12, 12, question.length), question);
  assertColors(s, 12, 12, question.length, 12, 0);
  assertColors(s, 13, 2, 78, 14, 1);
  assert.deepEqual(s.cursor, { row: 12, column: 68 });

  // Idle at the start screen: the program sleeps until a key comes.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const first = await metric();
  await page.waitForTimeout(5000);
  const last = await metric();
  const seconds = last.Timestamp - first.Timestamp;
  const busy = last.TaskDuration - first.TaskDuration;
  const script = last.ScriptDuration - first.ScriptDuration;
  t.diagnostic(`idle at the start screen: ${(busy * 1000).toFixed(1)} ms of tasks ` +
    `(${(script * 1000).toFixed(1)} ms of script) in ${seconds.toFixed(2)} s, ` +
    `${((100 * busy) / seconds).toFixed(2)} % of one core`);
  assert.ok(busy < 0.1 * seconds, `an idle tab kept the page busy ${busy} s of ${seconds} s`);

  // A one-player game up to the first throw.
  await page.keyboard.type('x');
  s = await waitForScreen(page, 'the question of the players',
    (screen) => screen.text(4, 3, 29) === 'Quanti giocatori? ( Max 6) : ');
  assertColors(s, 4, 3, 29, 12, 0);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await page.keyboard.type('ANNA');
  await page.keyboard.press('Enter');
  s = await waitForScreen(page, 'the first throw',
    (screen) => screen.text(23, 1, 19) === 'Dadi da cambiare : ' && screen.cursor?.row === 23);
  for (let die = 1; die <= 5; die++) {
    const column = 10 * die + 22;
    const picture = [1, 2, 3].map((line) => s.text(22 + line, column, 5));
    assert.ok(FACE_ROWS.some((face) => face.every((line, i) => line === picture[i])),
      `die ${die} shows a face: ${JSON.stringify(picture)}`);
    assertColors(s, 23, column, 5, 14, 1);
  }
  assert.equal(s.text(24, 1, 19), 'Punteggio al N.  : ');
  assert.equal(s.text(3, 12, 13), '│   ANNA   │ ');

  // End leaves: the screen cleared, the button back.
  await page.keyboard.press('End');
  assert.deepEqual(await ended(page), { status: '0', message: '' });
  s = await screenOf(page);
  assert.equal(s.textRows.join('').trim(), '', 'End leaves a cleared screen');

  // "Gioca" starts again; Ctrl+C interrupts, as in a terminal.
  await play(page);
  await page.keyboard.press('Control+C');
  assert.deepEqual(await ended(page), { status: '130', message: '*Interruzione*' });
  assert.equal((await screenOf(page)).text(12, 30, 1), 'M', 'the last screen stays');

  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a game played to the end stays in its ranking after the page is reloaded', async (t) => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await openPage(context);
  await play(page);
  await leaveOpening(page);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.type('x');
  await page.keyboard.type('1\rBICE\r');
  // Each turn keeps its first throw and scores it in the next category;
  // keys typed ahead wait in the queue, as in a terminal.
  for (let category = 1; category <= 13; category++) await page.keyboard.type(`\r${category}\r`);

  let s = await waitForScreen(page, 'the end of the game',
    (screen) => screen.text(24, 33, 13) === ' PREMERE ◄─┘ ');
  const total = s.text(20, 16, 3);
  t.diagnostic(`BICE's total: ${total.trim()}`);
  assert.match(total, /^[ \d]{2}\d$/);
  // The lone player wins: the total blinks, black on red, under a cover that
  // comes and goes.
  assertColors(s, 20, 16, 3, 0, 4);
  const covers = await page.evaluate(() => {
    const row = document.querySelectorAll('.xterm-rows > div')[19].getBoundingClientRect();
    const cell = row.width / 80;
    return [...document.querySelectorAll('.lampeggio')].map((cover) => {
      const box = cover.getBoundingClientRect();
      return {
        row: Math.round((box.top - row.top) / row.height) + 20,
        column: Math.round((box.left - row.left) / cell) + 1,
        width: Math.round(box.width / cell),
      };
    });
  });
  assert.deepEqual(covers, [{ row: 20, column: 16, width: 3 }], 'the blinking total has its cover');

  await page.keyboard.press('Enter');
  s = await waitForScreen(page, 'the ranking',
    (screen) => screen.text(5, 29, 4) === 'BICE' && showsSavedRanking(screen));
  assert.equal(s.text(5, 47, 3), total);

  // Saved before the ranking was shown, and in IndexedDB already.
  const stored = await storedRanking(page, 'SCHIAPPE.YAT');
  assert.equal(stored?.length, 130);
  assert.equal(ascii(stored.slice(0, 13)), 'BICE      ' + total);

  // After a reload: the same bytes behind the download link...
  await page.reload();
  await page.waitForSelector('body[data-stato="pronto"]', { timeout: PATIENCE_MS });
  assert.deepEqual(await downloaded(page, 'SCHIAPPE.YAT'), stored);

  // ...and in the game's own ranking screen.
  await play(page);
  await leaveOpening(page);
  await page.keyboard.type('1\r');
  await waitForScreen(page, 'the start screen', (screen) => screen.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.type('1');
  s = await waitForScreen(page, 'the ranking', (screen) => screen.text(5, 29, 4) === 'BICE');
  assert.equal(s.text(5, 47, 3), total);
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the start screen', (screen) => screen.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.press('End');
  await ended(page);

  // A table loaded from a file becomes the other ranking, byte for byte.
  const table = Buffer.from(stored);
  await page.setInputFiles('.classifica[data-file="CHAMPION.YAT"] input[type=file]',
    { name: 'CHAMPION.YAT', mimeType: 'application/octet-stream', buffer: table });
  await waitForStored(page, 'CHAMPION.YAT', (bytes) => Buffer.from(bytes).equals(table));
  assert.deepEqual(await downloaded(page, 'CHAMPION.YAT'), stored);

  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a ranking file that cannot be opened ends the run with its message, and Gioca starts again', async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  // Something that is no file where the table should be.
  await page.evaluate(() => Module.FS.mkdir('/classifiche/SCHIAPPE.YAT'));
  await play(page);
  await leaveOpening(page);
  await page.keyboard.type('1\r');
  assert.deepEqual(await ended(page),
    { status: '1', message: 'Errore di accesso al percorso di ricerca del file' });
  const s = await screenOf(page);
  assert.equal(s.text(13, 20, 29), 'SCHIAPPE (1) o CAMPIONI (2) ?', 'the last screen stays');

  await page.evaluate(() => Module.FS.rmdir('/classifiche/SCHIAPPE.YAT'));
  await play(page);
  assert.equal((await page.textContent('#messaggio')), '', 'the old message goes');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// From the start screen, one game of one player who keeps every first throw
// and scores it in the next category, to the last screen of the game; the
// player's total.
async function playAGame(page, name) {
  await waitForScreen(page, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.type('x');
  await page.keyboard.type(`1\r${name}\r`);
  for (let category = 1; category <= 13; category++) await page.keyboard.type(`\r${category}\r`);
  const s = await waitForScreen(page, 'the end of the game',
    (screen) => screen.text(24, 33, 13) === ' PREMERE ◄─┘ ');
  return Number(s.text(20, 16, 3));
}

const record = (name, score) => name.padEnd(10) + String(score).padStart(3);
const records = (table) => table.map(({ name, score }) => record(name, score));

// The ten best after a game: above the first entry that scores strictly less.
function withGame(table, name, score) {
  const at = table.findIndex((entry) => entry.score < score);
  const merged = [...table];
  merged.splice(at < 0 ? merged.length : at, 0, { name, score });
  return merged.slice(0, 10);
}

// The ranking screen's ten rows, as the file's records.
function rankingOn(screen) {
  return Array.from({ length: 10 }, (_, i) => screen.text(2 * i + 5, 29, 10) + screen.text(2 * i + 5, 47, 3));
}

test('two tabs share a ranking: games saved one after the other, at once, and a look after a save lose nothing', async (t) => {
  const context = await browser.newContext({ acceptDownloads: true });
  const [a, b] = [await openPage(context), await openPage(context)];
  // Eight entries, the last few low enough for the games to pass them.
  let table = [['VERA', 200], ['OTTO', 150], ['IRMA', 120], ['UGO', 100], ['LINO', 40],
    ['NINA', 25], ['ELIO', 12], ['RITA', 6]].map(([name, score]) => ({ name, score }));
  const planted = Buffer.from(records(table).join('') + ' '.repeat(26), 'latin1');
  await a.setInputFiles('.classifica[data-file="SCHIAPPE.YAT"] input[type=file]',
    { name: 'SCHIAPPE.YAT', mimeType: 'application/octet-stream', buffer: planted });
  await waitForStored(a, 'SCHIAPPE.YAT', (bytes) => Buffer.from(bytes).equals(planted));
  // The other tab learns of the file without a reload.
  await b.waitForSelector('.classifica[data-file="SCHIAPPE.YAT"] .scarica:not([aria-disabled])');

  for (const page of [a, b]) {
    await play(page);
    await leaveOpening(page);
    await page.keyboard.type('1\r');
  }

  // One after the other.
  const ada = await playAGame(a, 'ADA1');
  await a.keyboard.press('Enter');
  await waitForScreen(a, 'the ranking', showsSavedRanking);
  table = withGame(table, 'ADA1', ada);
  const bea = await playAGame(b, 'BEA1');
  await b.keyboard.press('Enter');
  let s = await waitForScreen(b, 'the ranking', showsSavedRanking);
  table = withGame(table, 'BEA1', bea);
  assert.deepEqual(rankingOn(s), records(table), 'the later game joins the earlier one');

  // At about the same moment: whichever saves second finds the other's entry.
  await Promise.all([a, b].map((page) => page.keyboard.press('Enter')));
  const totals = await Promise.all([playAGame(a, 'ADA2'), playAGame(b, 'BEA2')]);
  await Promise.all([a, b].map((page) => page.keyboard.press('Enter')));
  const shown = await Promise.all([a, b].map((page) => waitForScreen(page, 'the ranking', showsSavedRanking)));
  const games = [['ADA2', totals[0]], ['BEA2', totals[1]]];
  t.diagnostic(`totals: ADA1 ${ada}, BEA1 ${bea}, ADA2 ${totals[0]}, BEA2 ${totals[1]}`);
  const orders = [[0, 1], [1, 0]].filter(([first, second]) => {
    const afterFirst = withGame(table, ...games[first]);
    return deepEqual(rankingOn(shown[first]), records(afterFirst)) &&
      deepEqual(rankingOn(shown[second]), records(withGame(afterFirst, ...games[second])));
  });
  assert.ok(orders.length > 0, 'one save came first, and the second kept its entry:\n' +
    `${rankingOn(shown[0]).join('\n')}\n\n${rankingOn(shown[1]).join('\n')}`);
  const [first, second] = orders[0];
  table = withGame(withGame(table, ...games[first]), ...games[second]);

  // A look at the ranking in a tab that read it before the other tab saved.
  await Promise.all([a, b].map((page) => page.keyboard.press('Enter')));
  const bea3 = await playAGame(b, 'BEA3');
  await b.keyboard.press('Enter');
  const onB = rankingOn(await waitForScreen(b, 'the ranking', showsSavedRanking));
  table = withGame(table, 'BEA3', bea3);
  await waitForScreen(a, 'the start screen', (screen) => screen.text(12, 12, 4) === 'Vuoi');
  await a.keyboard.type('1');
  const onA = rankingOn(await waitForScreen(a, 'the ranking', showsSavedRanking));

  const expected = records(table);
  assert.deepEqual(onB, expected);
  assert.deepEqual(onA, expected, 'a look shows the other tab\'s save and loses none of it');
  const stored = await storedRanking(a, 'SCHIAPPE.YAT');
  const inRecords = (bytes) => Array.from({ length: 10 }, (_, i) => ascii(bytes.slice(13 * i, 13 * i + 13)));
  assert.deepEqual(inRecords(stored), expected, 'IndexedDB holds the ten best in order');
  for (const page of [a, b]) assert.deepEqual(await downloaded(page, 'SCHIAPPE.YAT'), stored);

  for (const page of [a, b]) {
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'the start screen', (screen) => screen.text(12, 12, 4) === 'Vuoi');
    await page.keyboard.press('End');
    await ended(page);
    assert.deepEqual(page.errors, []);
  }
  await context.close();
});

test('a save waits while another tab holds the ranking file, then reads what that tab wrote', async () => {
  const context = await browser.newContext();
  const [a, b] = [await openPage(context), await openPage(context)];
  await play(a);
  await leaveOpening(a);
  await a.keyboard.type('1\r');
  await waitForScreen(a, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');

  // The other tab takes the file's lock, and saves a table while it holds it.
  const table = records([{ name: 'TERESA', score: 321 }]).join('') + ' '.repeat(117);
  const holding = ([path, bytes, forMs]) => {
    window.letGo = null;
    return new Promise((held) => {
      navigator.locks.request(`Gioco del Poker ${path}`, { mode: 'exclusive' }, async () => {
        await new Promise((done) => {
          const request = indexedDB.open('/classifiche');
          request.onsuccess = () => {
            const files = request.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
            files.put({ timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(bytes) }, path)
              .onsuccess = done;
          };
        });
        held();
        await new Promise((letGo) => {
          window.letGo = letGo;
          if (forMs !== null) setTimeout(letGo, forMs);
        });
      });
    });
  };
  await b.evaluate(holding, ['/classifiche/SCHIAPPE.YAT', table, 1500]);
  await a.keyboard.type('1');
  await a.waitForTimeout(800);
  assert.ok(!showsSavedRanking(await screenOf(a)), 'no save while the lock is held');
  const s = await waitForScreen(a, 'the ranking', showsSavedRanking);
  assert.equal(s.text(5, 29, 10) + s.text(5, 47, 3), 'TERESA    321', 'the table saved under the lock');

  // A lock nobody lets go of is another run that is stuck: the save gives up.
  await a.keyboard.press('Enter');
  await waitForScreen(a, 'the start screen', (screen) => screen.text(12, 12, 4) === 'Vuoi');
  await b.evaluate(holding, ['/classifiche/SCHIAPPE.YAT', table, null]);
  await a.keyboard.type('1');
  // The table stays on the screen with the failure on its bottom row until Enter.
  await waitForScreen(a, 'the failure under the table', (s) => s.text(25, 1, 80).includes('Permesso negato'));
  await a.keyboard.press('Enter');
  assert.deepEqual(await ended(a), { status: '1', message: 'Permesso negato' });
  await b.evaluate(() => window.letGo());

  for (const page of [a, b]) assert.deepEqual(page.errors, []);
  await context.close();
});

test('the keys stay with the game: a click on the margin, a key typed elsewhere, Ctrl+V', async () => {
  const context = await browser.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await openPage(context);
  const hasKeys = () => page.evaluate(() => document.body.dataset.tastiera);
  assert.match(await page.getAttribute('link[rel=icon]', 'href'), /^data:image\/svg\+xml,/);
  await play(page);
  await leaveOpening(page);
  await waitForScreen(page, 'the credits', (s) => s.text(13, 20, 29) === 'SCHIAPPE (1) o CAMPIONI (2) ?');

  // The margin, left of the screen: the game keeps the keys.
  await page.mouse.click(4, 300);
  assert.equal(await hasKeys(), 'gioco');
  await page.keyboard.type('1');
  await waitForScreen(page, 'the answer', (s) => s.text(14, 3, 1) === '1');

  // With the focus elsewhere the page says so, and the next key still
  // reaches the game and brings the focus back.
  await page.evaluate(() => document.activeElement.blur());
  assert.equal(await hasKeys(), 'altrove');
  assert.ok(await page.isVisible('#fuori'), 'the page says that the game does not hear');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');
  assert.equal(await hasKeys(), 'gioco');
  assert.ok(!(await page.isVisible('#fuori')));

  // Ctrl+V pastes a name.
  await page.keyboard.type('x');
  await page.keyboard.type('1\r');
  await waitForScreen(page, 'the name field',
    (s) => s.text(7, 3, 12) === 'GIOCATORE n.' && s.cursor?.row === 7);
  await page.evaluate(() => navigator.clipboard.writeText('ANNA'));
  await page.keyboard.press('Control+V');
  await waitForScreen(page, 'the pasted name', (s) => s.text(7, 20, 4) === 'ANNA');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the first throw', (s) => s.text(3, 12, 13) === '│   ANNA   │ ');

  // "Gioca" comes back where the page was, without moving it.
  await page.setViewportSize({ width: 900, height: 500 });
  await settled(page);
  await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
  const scrolled = await page.evaluate(() => window.scrollY);
  assert.ok(scrolled > 0, 'the page is taller than the window');
  await page.keyboard.press('End');
  await ended(page);
  assert.equal(await page.evaluate(() => window.scrollY), scrolled);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A phone held upright.
const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

// On a phone, from "Gioca" to the name field of a game of one player, by
// taps on the row of keys (`key` taps the key of a label) and digits typed.
async function tapIntoAGameOfOne(page, key) {
  await page.tap('#gioca');
  await leaveOpeningWith(page, () => key('←'));
  await waitForScreen(page, 'the credits', (s) => s.text(13, 20, 29) === 'SCHIAPPE (1) o CAMPIONI (2) ?');
  // A tap on the screen gives it the keys, and the phone its keyboard.
  await page.tap('#terminale');
  assert.equal(await page.evaluate(() => document.body.dataset.tastiera), 'gioco');
  await page.keyboard.type('1');
  await key('Invio');
  await waitForScreen(page, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.type('2');
  await waitForScreen(page, 'the question of the players', (s) => s.text(4, 3, 17) === 'Quanti giocatori?');
  await page.keyboard.type('1');
  await key('Invio');
  await waitForScreen(page, 'the name field', (s) => s.text(7, 3, 12) === 'GIOCATORE n.' && s.cursor?.row === 7);
}

test('a phone: the whole screen in the window, a row of keys, and a game played with taps and digits', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await settled(page);
  // The first and the 80th column of row 1, and the last row, on the screen.
  const seen = await page.evaluate(() => {
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    const rows = document.querySelectorAll('.xterm-rows > div');
    const first = rows[0].getBoundingClientRect();
    const last = rows[24].getBoundingClientRect();
    const cell = screen.width / 80;
    const shows = (x, y) => x >= 0 && x <= innerWidth && y >= 0 && y <= innerHeight &&
      document.querySelector('#terminale').contains(document.elementFromPoint(x, y));
    return {
      column1: shows(screen.left + cell / 2, first.top + first.height / 2),
      column80: shows(screen.left + 79.5 * cell, first.top + first.height / 2),
      row25: shows(screen.left + cell / 2, last.top + last.height / 2),
      width: screen.width,
    };
  });
  assert.deepEqual({ ...seen, width: undefined }, { column1: true, column80: true, row25: true, width: undefined },
    `the screen, ${seen.width} px wide`);
  assert.ok(await page.isVisible('#tasti'), 'the row of keys');
  assert.ok(await page.isVisible('#girare'), 'the hint to turn the phone');
  for (const box of await page.$$eval('#tasti button', (buttons) => buttons.map((b) => b.getBoundingClientRect().height))) {
    assert.ok(box >= 44, `a key ${box} px tall`);
  }
  const key = (label) => page.tap(`#tasti button:text-is("${label}")`);

  await tapIntoAGameOfOne(page, key);
  // Backspace clears from the cursor to the end of the field.
  await page.keyboard.type('423');
  await key('←');
  await key('⌫');
  await key('Invio');
  let s = await waitForScreen(page, 'the first throw',
    (screen) => screen.text(23, 1, 19) === 'Dadi da cambiare : ' && screen.cursor?.row === 23);
  assert.equal(s.text(3, 12, 12), '│    42    │');
  await key('Invio');
  await waitForScreen(page, 'the category', (screen) => screen.cursor?.row === 24);
  await page.keyboard.type('1');
  await key('Invio');
  s = await waitForScreen(page, 'the first scoring', (screen) => /^ *\d+$/.test(screen.text(6, 16, 3)));
  await key('Fine');
  await page.tap('#tasti button[data-key="End"]');  // Fine asks for a second tap
  assert.deepEqual(await ended(page), { status: '0', message: '' });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a screen reader reads the rows, and hears after each wait what changed and where the cursor is', async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  assert.equal(await page.getAttribute('html', 'lang'), 'it');
  await play(page);
  await leaveOpening(page);
  await waitForAnnouncement(page, 'the credits', (text) =>
    text.includes('SCHIAPPE (1) o CAMPIONI (2) ?') && text.endsWith('Riga 14: ?.'));

  // A wrong answer beeps.
  await page.keyboard.type('x\r');
  await waitForAnnouncement(page, 'the beep', (text) => text.startsWith('Bip.') && text.includes('Riga 14'));

  await page.keyboard.type('1\r');
  const question = 'Vuoi vedere la classifica dei migliori punteggi? (1=SI)';
  await waitForScreen(page, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');
  await waitForAnnouncement(page, 'the start screen', (text) =>
    text.includes('G I O C O D E L P O K E R') && text.endsWith(`Riga 12: ${question}.`));
  const tree = await page.ariaSnapshot();
  assert.ok(tree.includes(question), `the accessibility tree:\n${tree}`);
  assert.ok(tree.includes('End FINE gioco'));
  for (const [role, name] of [['button', 'Gioca'], ['button', 'Invio'], ['button', 'Freccia a sinistra'],
    ['link', 'scarica SCHIAPPE.YAT'], ['button', 'carica CHAMPION.YAT da un file'], ['textbox', 'Tastiera del gioco']]) {
    assert.equal(await page.getByRole(role, { name, exact: true, includeHidden: true }).count(), 1, `${role} "${name}"`);
  }

  await page.keyboard.press('End');
  await ended(page);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the boxes beside Gioca: the opening keeps its time, the COMPUTER plays, a person finds the advice', async (t) => {
  const context = await browser.newContext();
  const page = await openPage(context);
  await page.check('#computer');
  await page.check('#suggerimenti');
  // The moment each letter of the title shows, while the strategy is worked
  // out in the opening's waits.
  await page.evaluate(() => {
    const columns = [29, 30, 31, 35, 36, 37, 38, 39];
    const letters = (window.letters = []);
    const rows = document.querySelector('.xterm-rows');
    const seen = new MutationObserver(() => {
      const row = (rows.children[11]?.textContent ?? '').replace(/\u00a0/g, ' ');
      while (letters.length < columns.length && (row[columns[letters.length]] ?? ' ') !== ' ') {
        letters.push(performance.now());
      }
      if (letters.length === columns.length) seen.disconnect();
    });
    seen.observe(rows, { subtree: true, childList: true, characterData: true });
  });
  await page.click('#gioca');
  assert.ok(await page.isHidden('#opzioni'), 'the boxes go with the button');
  await leaveOpening(page);
  const letters = await page.evaluate(() => window.letters);
  assert.equal(letters.length, 8);
  const gaps = letters.slice(1).map((at, i) => at - letters[i]);
  t.diagnostic(`the letters, a second apart: ${gaps.map((g) => g.toFixed(0)).join(', ')} ms`);
  // Not a measure of speed: a letter held back by the work would be late by
  // the length of the solve.
  for (const gap of gaps) assert.ok(gap > 800 && gap < 1400, `a letter came ${gap} ms after the one before`);

  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the start screen', (s) => s.text(1, 22, 9) === 'G I O C O');
  await page.keyboard.type('x2');
  await page.keyboard.press('Enter');
  // A weaker computer, named as in the terminal.
  await page.keyboard.type('Computer2');
  await page.keyboard.press('Enter');
  await page.keyboard.type('ANNA');
  await page.keyboard.press('Enter');
  // The COMPUTER, proposed first, plays its turn: its category is typed in.
  await waitForScreen(page, 'the COMPUTER typing its category',
    (s) => s.text(25, 20, 1) === '1' && /\d/.test(s.text(24, 20, 2)));
  // Then ANNA, whose fields open holding the advice; Enter takes it.
  await waitForScreen(page, 'ANNA proposed', (s) => s.text(25, 20, 1) === '2' && s.cursor?.row === 25);
  await page.keyboard.press('Enter');
  let s;
  for (;;) {
    s = await waitForScreen(page, 'a field of ANNA open', (screen) => [23, 24].includes(screen.cursor?.row));
    if (s.cursor.row === 24) break;
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
  }
  assert.match(s.text(24, 20, 2), /^( \d|1[0-3])$/, 'the category field opens with the best category');
  // A reader hears the advice as advice, and what ANNA types over it as hers.
  await waitForAnnouncement(page, 'the advice', (text) => /Riga 24: Punteggio al N\.: suggerimento \d+\./.test(text));
  await page.keyboard.type('1');
  await waitForAnnouncement(page, 'the category typed', (text) => /Riga 24: Punteggio al N\.: 1\./.test(text));

  await page.keyboard.press('End');
  assert.deepEqual(await ended(page), { status: '0', message: '' });
  assert.ok(await page.isVisible('#opzioni'), 'the boxes are back for the next run');
  assert.ok(await page.isChecked('#computer'));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the box analisi: after the game its review, two pages, then the ranking', async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  await page.check('#analisi');
  await play(page);
  await leaveOpening(page);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  const total = await playAGame(page, 'BICE');
  await page.keyboard.press('Enter');
  const s = await waitForScreen(page, 'the review', (screen) => screen.text(1, 20, 13) === 'A N A L I S I');
  assert.equal(s.text(4, 24, 4), 'BICE');
  assert.equal(s.text(5, 1, 6), 'Totale');
  assert.equal(s.text(5, 22, 5), String(total).padStart(5));
  assert.equal(s.text(6, 22, 7), '  258.6');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the costliest decisions', (screen) => screen.text(3, 1, 10) === 'Le scelte ');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the ranking', (screen) => screen.text(5, 29, 4) === 'BICE' && showsSavedRanking(screen));
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the start screen', (screen) => screen.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.press('End');
  await ended(page);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the box annulla: the row of keys\' Esc takes back the last scoring', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await settled(page);
  await page.tap('#annulla');
  assert.ok(await page.isChecked('#annulla'));
  const key = (label) => page.tap(`#tasti button:text-is("${label}")`);
  await tapIntoAGameOfOne(page, key);
  await page.keyboard.type('ANNA');
  await key('Invio');
  const dice = (s) => [23, 24, 25].map((row) => s.text(row, 32, 45)).join('\n');
  let s = await waitForScreen(page, 'the first throw', (screen) => screen.cursor?.row === 23);
  const firstThrow = dice(s);
  await key('Invio');
  await waitForScreen(page, 'the category', (screen) => screen.cursor?.row === 24);
  await page.keyboard.type('1');
  await key('Invio');
  await waitForScreen(page, 'the next throw after the first scoring',
    (screen) => /^ *\d+$/.test(screen.text(6, 16, 3)) && screen.cursor?.row === 23);
  await key('Esc');
  s = await waitForScreen(page, 'the category field again', (screen) => screen.cursor?.row === 24);
  assert.equal(s.text(6, 16, 3), '   ', 'the score taken back');
  assert.equal(s.text(5, 16, 3), '   ', 'PARZIALE as it was');
  assert.equal(s.text(6, 1, 11), ' 1         ', 'the label back in its column');
  assert.equal(dice(s), firstThrow, 'the dice as they lay');
  await page.keyboard.type('12');
  await key('Invio');
  s = await waitForScreen(page, 'the scoring made again', (screen) => /^ *\d+$/.test(screen.text(18, 16, 3)));
  assert.equal(s.text(6, 16, 3), '   ');
  await key('Fine');
  await page.tap('#tasti button[data-key="End"]');  // Fine asks for a second tap
  assert.deepEqual(await ended(page), { status: '0', message: '' });
  assert.deepEqual(page.errors, []);
  await context.close();
});

async function waitForAnnouncement(page, what, holds) {
  const deadline = Date.now() + PATIENCE_MS;
  for (let text = await page.textContent('#annuncio'); !holds(text); text = await page.textContent('#annuncio')) {
    if (Date.now() > deadline) assert.fail(`never announced ${what}; last: ${text}`);
    await page.waitForTimeout(50);
  }
}

// The faces of the five dice on the screen, as digits.
const facesOn = (screen) => [1, 2, 3, 4, 5].map((die) => {
  const picture = [1, 2, 3].map((line) => screen.text(22 + line, 10 * die + 22, 5));
  return FACE_ROWS.findIndex((face) => face.every((line, i) => line === picture[i])) + 1;
});

test('a blind player at the keyboard: Tab reaches Gioca; the dice, a score, the end and its key are heard in words', async () => {
  const context = await browser.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await openPage(context);
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.className);
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'gioca', 'the first Tab of a fresh page');
  // Then the boxes, and the links under the screen.
  const boxes = await page.$$eval('#opzioni input', (inputs) => inputs.map((input) => input.id));
  for (const next of [...boxes, 'scarica']) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(), next);
  }
  for (let back = 0; back <= boxes.length; back++) await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'gioca');
  await page.keyboard.press('Enter');
  await leaveOpening(page);
  await page.keyboard.type('1\r');
  await waitForScreen(page, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.type('x1\r');
  await waitForScreen(page, 'the name field', (s) => s.text(7, 3, 12) === 'GIOCATORE n.' && s.cursor?.row === 7);
  // A pasted name longer than the field: what fits, and a word of it.
  await page.evaluate(() => navigator.clipboard.writeText('MASSIMILIANO'));
  await page.keyboard.press('Control+V');
  await waitForScreen(page, 'the pasted name', (s) => s.text(7, 20, 10) === 'MASSIMILIA');
  assert.match(await page.textContent('#messaggio'), /^Incollato solo "MASSIMILIA"/);
  await page.keyboard.press('Enter');

  let s = await waitForScreen(page, 'the first throw', (screen) => screen.cursor?.row === 23);
  await waitForAnnouncement(page, 'the dice', (text) => text.includes(`Dadi: ${facesOn(s).join(' ')}.`));
  await page.keyboard.type('13\r');
  await waitForAnnouncement(page, 'the dice thrown again', (text) => text.includes('Lancio 2, rilanciati 1 e 3. Dadi: '));
  s = await screenOf(page);
  assert.ok((await page.textContent('#annuncio')).includes(`Dadi: ${facesOn(s).join(' ')}.`));
  const rows = await page.$$eval('#righe [role=listitem]', (items) => items.map((item) => item.textContent));
  assert.equal(rows.length, 25);
  assert.ok(rows[22].includes(`Dadi: ${facesOn(s).join(' ')}`), rows[22]);
  for (const row of rows) assert.doesNotMatch(row, /[─│┌┐└┘├┤┬┴┼░◄]|A {3}A/, 'drawing read aloud');
  await page.keyboard.type('\r3\r');
  s = await waitForScreen(page, 'the first score', (screen) => /\d/.test(screen.text(8, 14, 5)));
  await waitForAnnouncement(page, 'the score', (text) => text.includes(`3: ${s.text(8, 14, 5).trim()} punt`));

  for (const category of [1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]) await page.keyboard.type(`\r${category}\r`);
  s = await waitForScreen(page, 'the end of the game', (screen) => screen.text(24, 33, 13) === ' PREMERE ◄─┘ ');
  const total = Number(s.text(20, 14, 5));
  await waitForAnnouncement(page, 'the end',
    (text) => text.includes(`Fine della partita. Totale: ${total} punt`) && text.endsWith('Vince MASSIMILIA. Premere Invio.'));
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the ranking', showsSavedRanking);
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'the start screen', (screen) => screen.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.press('End');
  await ended(page);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a phone keyboard: text sent without keys and a word still composed reach the fields; Fine asks again; leaving asks', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  const key = (name) => page.tap(`#tasti button[data-key="${name}"]`);
  await page.tap('#gioca');
  await leaveOpeningWith(page, () => key('ArrowLeft'));
  await waitForScreen(page, 'the credits', (s) => s.text(13, 20, 29) === 'SCHIAPPE (1) o CAMPIONI (2) ?');
  await page.tap('#terminale');
  // As voice typing and the keyboard's suggestions send it: no key at all.
  await page.keyboard.insertText('1');
  await key('Enter');
  await waitForScreen(page, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.insertText('x');
  await waitForScreen(page, 'the question of the players', (s) => s.text(4, 3, 17) === 'Quanti giocatori?');
  await page.keyboard.insertText('2');
  await key('Enter');
  await waitForScreen(page, 'the first name', (s) => s.cursor?.row === 7);
  await page.keyboard.insertText('ANNA');
  await key('Enter');
  await waitForScreen(page, 'the second name', (s) => s.cursor?.row === 9);
  // A word still being composed when Invio is tapped goes in before it.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text: 'BICE', selectionStart: 4, selectionEnd: 4 });
  await key('Enter');
  await waitForScreen(page, 'the sheet with both names', (s) => s.text(3, 12, 23) === '│   ANNA   │   BICE   │');

  // Leaving or reloading in the middle of a game asks first.
  const [dialog] = await Promise.all([
    page.waitForEvent('dialog'),
    page.evaluate(() => setTimeout(() => location.reload(), 0)),
  ]);
  assert.equal(dialog.type(), 'beforeunload');
  await dialog.dismiss();

  // One tap on Fine asks for another, and after a while no longer; two end the game.
  const fine = '#tasti button[data-key="End"]';
  await key('End');
  assert.equal(await page.textContent(fine), 'Fine?');
  await page.waitForFunction((selector) => document.querySelector(selector).textContent === 'Fine', fine);
  assert.equal(await page.evaluate(() => document.body.dataset.stato), 'in gioco');
  await key('End');
  await key('End');
  assert.deepEqual(await ended(page), { status: '0', message: '' });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a phone on its side: the keys beside the screen, a font of 11 px or more, and every key in the window with the keyboard up', async () => {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3,
  });
  const page = await openPage(context);
  const layout = () => page.evaluate(() => {
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    const keys = [...document.querySelectorAll('#tasti button')].map((key) => key.getBoundingClientRect());
    const inWindow = (box) => box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
    return {
      font: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
      screenInWindow: inWindow(screen),
      keysInWindow: keys.every(inWindow),
      keysBeside: keys.every((key) => key.left >= screen.right),
      turnHint: !document.getElementById('girare').hidden,
    };
  });
  await settled(page);
  const side = await layout();
  assert.ok(side.font >= 11, `a font of ${side.font} px`);
  assert.deepEqual({ ...side, font: undefined },
    { font: undefined, screenInWindow: true, keysInWindow: true, keysBeside: true, turnHint: false });
  // The phone's keyboard takes half of the window.
  await page.setViewportSize({ width: 844, height: 190 });
  await settled(page);
  const keyboardUp = await layout();
  assert.deepEqual([keyboardUp.keysInWindow, keyboardUp.keysBeside, keyboardUp.turnHint], [true, true, false]);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The figure itself, no task over 50 ms, is the benchmark's
// (bench/page_long_tasks.mjs): on a machine busy with other work a task of
// the page stretches well past it. What no load brings about is a task of a
// quarter of a second: the solve of the strategy in one block froze the page
// for seconds.
test('a slow phone never freezes: with either box, the CPU slowed 6x, no task of the page blocks it from Gioca to the first score', async (t) => {
  for (const box of ['computer', 'suggerimenti']) {
    const { longTasks } = await slowPhoneToFirstScore(browser, box);
    t.diagnostic(`${box}: tasks over 50 ms at 6x: [${longTasks.join(', ')}]`);
    assert.ok(longTasks.every((ms) => ms < 250), `with ${box}, the page froze: ${longTasks.join(', ')} ms`);
  }
});
