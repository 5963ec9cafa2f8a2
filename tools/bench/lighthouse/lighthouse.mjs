// Lighthouse (the version package-lock.json beside it pins) on the browser's edition, run
// against Debian's Chromium: mobile (its default: a mid-range phone, slow 4G simulated) and
// desktop, ROUNDS times each, the site served as scripts/web/serve.py serves it (gzip'd copies
// included). Prints each form factor's median Performance score with its Largest Contentful
// Paint and Total Blocking Time, and the other categories' scores, against the goals; writes
// every run's figures to OUT_DIR/lighthouse.json.
// Usage: node lighthouse/lighthouse.mjs SITE_FOLDER OUT_DIR [ROUNDS]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import * as chromeLauncher from 'chrome-launcher';

const here = path.dirname(new URL(import.meta.url).pathname);
const site = path.resolve(process.argv[2] ?? '');
const out = path.resolve(process.argv[3] ?? '');
const rounds = Number(process.argv[4] ?? 3);
// Performance at least these; LCP and TBT within Lighthouse's "good" thresholds.
const GOALS = { mobile: 90, desktop: 95, lcpMs: 2500, tbtMs: 200 };

async function serve() {
  const server = spawn('python3', [path.join(here, '../../../scripts/web/serve.py'), '--port', '0', site],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  for await (const line of readline.createInterface({ input: server.stdout })) {
    const address = line.match(/serving on (\S+)/)?.[1];
    if (address) return { server, address };
  }
  throw new Error('the site server did not start');
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { server, address } = await serve();
const chrome = await chromeLauncher.launch({
  chromePath: '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--disable-background-networking', '--no-first-run'],
});
const runs = [];
try {
  for (let round = 0; round < rounds; ++round) {
    for (const [formFactor, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
      const { lhr } = await lighthouse(address, {
        port: chrome.port, output: 'json', logLevel: 'error',
        onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
      }, config);
      const audit = (name) => lhr.audits[name]?.numericValue ?? NaN;
      runs.push({
        formFactor,
        scores: Object.fromEntries(Object.entries(lhr.categories)
          .map(([name, category]) => [name, Math.round((category.score ?? NaN) * 100)])),
        fcpMs: audit('first-contentful-paint'),
        lcpMs: audit('largest-contentful-paint'),
        tbtMs: audit('total-blocking-time'),
        cls: audit('cumulative-layout-shift'),
        longTasks: lhr.audits['long-tasks']?.details?.items?.map((task) => Math.round(task.duration)),
      });
    }
  }
} finally {
  await chrome.kill();
  server.kill();
}
fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'lighthouse.json'), JSON.stringify(runs, null, 1));
for (const formFactor of ['mobile', 'desktop']) {
  const own = runs.filter((run) => run.formFactor === formFactor);
  const of = (pick) => median(own.map(pick));
  const performance = of((run) => run.scores.performance);
  const lcp = of((run) => run.lcpMs);
  const tbt = of((run) => run.tbtMs);
  const met = (ok) => (ok ? 'met' : 'missed');
  console.log(`${formFactor}: Performance ${performance} (goal ${GOALS[formFactor]}: ` +
    `${met(performance >= GOALS[formFactor])}), FCP ${Math.round(of((run) => run.fcpMs))} ms, ` +
    `LCP ${Math.round(lcp)} ms (${met(lcp <= GOALS.lcpMs)}), TBT ${Math.round(tbt)} ms ` +
    `(${met(tbt <= GOALS.tbtMs)}), CLS ${of((run) => run.cls).toFixed(3)}; Accessibility ` +
    `${of((run) => run.scores.accessibility)}, Best Practices ${of((run) => run.scores['best-practices'])}, ` +
    `SEO ${of((run) => run.scores.seo)}; medians of ${own.length}`);
}
