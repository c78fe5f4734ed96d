// The page's build in headless Chromium, for the page's tests and its
// benchmarks: the browser started as this machine allows, the page opened
// from disk, and the rows its emulator keeps as text read back.
import assert from 'node:assert/strict';
import { existsSync, statSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const pagePath = process.env.POKER_PAGE || join(root, 'build-web/poker.html');
// The waits wait for the page to show something; this limit only keeps a
// broken page from hanging the run, it times nothing.
export const PATIENCE_MS = 60_000;

// Chromium from the setting, or the first on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
    }
  }
  return null;
}

// `needsPage` false for what runs in the browser without the page.
export async function launchBrowser({ needsPage = true } = {}) {
  if (needsPage) assert.ok(existsSync(pagePath), `${pagePath} is missing: ./web.sh builds it`);
  const executablePath = chromiumPath();
  assert.ok(executablePath, 'no chromium on PATH nor in CHROMIUM: scripts/setup.sh test installs it');
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    // The page must sound without anyone there to allow it.
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  try {
    return await chromium.launch({ executablePath, args, headless: true });
  } catch (error) {
    throw new Error(`chromium (${executablePath}) could not start: ${error.message}`);
  }
}

// What the emulator shows. Rows and columns count from 1, as in the game.
export class Screen {
  constructor(data) {
    Object.assign(this, data);
  }
  text(row, column, length) {
    return [...this.text_(row)].slice(column - 1, column - 1 + length).join('');
  }
  text_(row) {
    return this.textRows[row - 1] ?? '';
  }
}

// Every buffer the page hands to the browser's audio output, as it starts.
function recordSounds() {
  window.soundsStarted = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const samples = this.buffer.getChannelData(0);
    let peak = 0;
    for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
    window.soundsStarted.push({
      length: this.buffer.length, rate: this.buffer.sampleRate,
      channels: this.buffer.numberOfChannels, peak,
      state: this.context.state,
    });
    return start.apply(this, args);
  };
}

// `soundsRecorded` false leaves the sound alone: the record reads every
// sample as the sound starts, work of the test's that a slowed CPU feels.
export async function openPage(context, { soundsRecorded = true } = {}) {
  const page = await context.newPage({ viewport: { width: 1100, height: 800 } });
  if (soundsRecorded) await page.addInitScript(recordSounds);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForSelector('body[data-stato="pronto"]', { timeout: PATIENCE_MS });
  return page;
}

// Until the run has ended and Gioca is back: how it ended.
export async function ended(page) {
  await page.waitForSelector('#gioca:not([hidden])', { timeout: PATIENCE_MS });
  return page.evaluate(() => ({
    status: document.body.dataset.uscita,
    message: document.getElementById('messaggio').textContent,
  }));
}

// The rows' text and the cursor's row, read without the colours: a look
// taken every 50 ms must not be a long task itself on a slowed CPU.
export async function lightScreenOf(page) {
  const data = await page.evaluate(() => {
    const rows = [...document.querySelectorAll('.xterm-rows > div')];
    const cursor = rows.findIndex((row) => row.querySelector('.xterm-cursor'));
    return { text: rows.map((row) => row.textContent.replace(/\u00a0/g, ' ')), cursor };
  });
  return new Screen({ textRows: data.text, cursor: data.cursor < 0 ? null : { row: data.cursor + 1 } });
}

export async function waitForLightScreen(page, what, shows) {
  const deadline = Date.now() + PATIENCE_MS;
  for (let s = await lightScreenOf(page); !shows(s); s = await lightScreenOf(page)) {
    if (Date.now() > deadline) assert.fail(`the page never showed ${what}; it shows:\n${s.textRows.join('\n')}`);
    await page.waitForTimeout(50);
  }
}
