// The strategy's solve in the page's WebAssembly (build-web/solve_timing.js,
// built by ./web.sh): in Node.js, and in headless Chromium at full speed and
// with the CPU slowed 6x, as a slow phone runs it. Run by hand; the figures
// are never part of pass or fail.
// Usage: node bench/page_solve.mjs [runs]
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, root } from '../tests/web/browser.mjs';

const timing = join(root, 'build-web/solve_timing.js');
if (!existsSync(timing)) throw new Error(`${timing} is missing: ./web.sh builds it`);
const runs = Number(process.argv[2] ?? 5);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
function report(where, results) {
  const solve = results.map((r) => r.solveMs);
  const piece = results.map((r) => r.longestPieceMs);
  console.log(`${where.padEnd(22)} solve ${median(solve).toFixed(0).padStart(5)} ms median, ` +
    `${Math.max(...solve).toFixed(0).padStart(5)} ms slowest; longest piece ` +
    `${Math.max(...piece).toFixed(1)} ms (expected total ${results[0].expectedTotal})`);
}

const inNode = [];
for (let i = 0; i < runs; i++) inNode.push(JSON.parse(execFileSync(process.execPath, [timing], { encoding: 'utf8' })));
report('Node.js', inNode);

const browser = await launchBrowser({ needsPage: false });
const source = readFileSync(timing, 'utf8');
for (const rate of [1, 6]) {
  const results = [];
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage();
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    const printed = new Promise((done) => page.on('console', (message) => done(message.text())));
    await page.addScriptTag({ content: source });
    results.push(JSON.parse(await printed));
    await page.close();
  }
  report(rate === 1 ? 'Chromium' : `Chromium, CPU ${rate}x slower`, results);
}
await browser.close();
