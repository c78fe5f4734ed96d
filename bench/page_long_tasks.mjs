// A slow phone's first turn in the page: with each box ticked and the CPU
// slowed 6x, from "Gioca" to the first score, the longest task of the page's
// thread (from a trace) and the long tasks the browser reported (50 ms or
// more), run after run. The page's goal is none over 50 ms. Run by hand, on
// a machine doing nothing else; the figures are never part of pass or fail.
// Usage: node bench/page_long_tasks.mjs [runs]
import { launchBrowser } from '../tests/web/browser.mjs';
import { slowPhoneToFirstScore } from '../tests/web/slow_phone.mjs';

const runs = Number(process.argv[2] ?? 3);
const browser = await launchBrowser();
for (const box of ['computer', 'suggerimenti']) {
  const results = [];
  for (let i = 0; i < runs; i++) results.push(await slowPhoneToFirstScore(browser, box, { traced: true }));
  const longest = results.map((r) => r.longestMs.toFixed(0)).join(', ');
  const reported = results.map((r) => `[${r.longTasks.join(', ')}]`).join(' ');
  console.log(`${box.padEnd(12)} at 6x: longest task ${longest} ms; long tasks reported ${reported}`);
}
await browser.close();
