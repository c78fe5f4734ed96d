// The page around the game: the terminal emulator the program draws in, the
// "Gioca" button that starts a run (browsers allow sound only after a
// gesture, so the program waits for one), the sound, and the ranking files,
// kept in the browser's IndexedDB and offered for download and upload.
//
// The program itself is the WebAssembly module that follows this script; it
// reaches the page only through the methods of `page` below (see
// web/emscripten_page.cpp); its saves reach IndexedDB by themselves (see
// web/CMakeLists.txt).
'use strict';

(function () {
  // Where the program finds its ranking files: a directory of the module's
  // file system that IndexedDB keeps across visits.
  const RANKING_DIRECTORY = '/classifiche';
  const RANKING_FILES = ['SCHIAPPE.YAT', 'CHAMPION.YAT'];
  const COLUMNS = 80;
  const ROWS = 25;
  const FONT = '"DejaVu Sans Mono"';

  const element = (id) => document.getElementById(id);

  const page = {
    term: null,
    running: false,
    ready: false,
    typed: [],
    wake: null,
    audio: null,
    sound: null,
    syncing: null,
    syncAgain: false,
    blinkKey: '',
    blinkDecorations: [],

    // --- called by the program ---------------------------------------------

    write(bytes) {
      this.term.write(bytes, () => this.refreshBlink());
    },

    typedLength() {
      return this.typed.length;
    },

    takeTyped(address, length) {
      HEAPU8.set(this.typed.splice(0, length), address);
    },

    // Resolves when a key comes or after `milliseconds` (none when negative).
    // Nothing runs meanwhile: an idle tab costs nothing.
    waitForTyping(milliseconds) {
      // The program may have made a ranking file since its last wait.
      this.refreshDownloads();
      if (this.typed.length) return Promise.resolve();
      return new Promise((resolve) => {
        let timer = null;
        this.wake = () => {
          if (timer !== null) clearTimeout(timer);
          this.wake = null;
          resolve();
        };
        if (milliseconds >= 0) timer = setTimeout(this.wake, milliseconds);
      });
    },

    // The samples are the program's own, the same a sound card would get;
    // the page only hands them to the browser's audio output.
    startSound(samples, rate) {
      this.stopSound();
      const context = this.audio;
      if (!context || samples.length === 0) return;
      const buffer = context.createBuffer(1, samples.length, rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.start();
      this.sound = { source, endsAt: context.currentTime + samples.length / rate };
      source.onended = () => {
        if (this.sound?.source === source) this.sound = null;
      };
    },

    // Until the last sample has come out of the speakers. A context the
    // browser keeps stopped plays nothing, so there is nothing to wait for.
    soundSecondsLeft() {
      const context = this.audio;
      if (!this.sound || !context || context.state !== 'running') return 0;
      const latency = (context.outputLatency || 0) + (context.baseLatency || 0);
      return Math.max(0, this.sound.endsAt + latency - context.currentTime);
    },

    stopSound() {
      if (!this.sound) return;
      const { source } = this.sound;
      this.sound = null;
      try {
        source.stop();
      } catch (notStarted) {
        // Already over.
      }
      source.disconnect();
    },

    // Copies the ranking files to IndexedDB, after any copy under way. The
    // program's own saves are copied as they are made; this is for the files
    // the page itself changes, and for leaving the page.
    keepFiles() {
      if (this.syncing) {
        this.syncAgain = true;
        return this.syncing;
      }
      this.syncing = new Promise((resolve) => {
        Module.FS.syncfs(false, (error) => {
          if (error) console.error('classifiche non salvate', error);
          this.syncing = null;
          resolve();
          if (this.syncAgain) {
            this.syncAgain = false;
            this.keepFiles();
          }
        });
      });
      return this.syncing;
    },

    ended(status, message) {
      this.running = false;
      this.wake = null;
      this.typed = [];
      element('messaggio').textContent = message;
      document.body.dataset.stato = 'finito';
      document.body.dataset.uscita = String(status);
      this.keepFiles();
      this.refreshDownloads();
      this.showIdle();
    },

    // --- the page's own work -------------------------------------------------

    start() {
      if (this.running || !this.ready) return;
      // Made inside the click, or the browser keeps it silent.
      if (!this.audio) this.audio = new AudioContext();
      this.audio.resume();
      this.running = true;
      this.typed = [];
      element('messaggio').textContent = '';
      element('gioca').hidden = true;
      for (const button of document.querySelectorAll('.carica')) button.disabled = true;
      document.body.dataset.stato = 'in gioco';
      this.term.reset();
      this.term.focus();
      Module.callMain([RANKING_DIRECTORY]);
    },

    showIdle() {
      element('gioca').hidden = false;
      element('gioca').focus();
      for (const button of document.querySelectorAll('.carica')) button.disabled = false;
    },

    receive(data) {
      if (!this.running) return;
      for (const byte of new TextEncoder().encode(data)) this.typed.push(byte);
      if (this.wake) this.wake();
    },

    // The emulator keeps blinking cells as an attribute but draws them
    // steady, so a layer over each run of blinking cells hides the text in
    // the rhythm of the text screen.
    refreshBlink() {
      const buffer = this.term.buffer.active;
      const runs = [];
      for (let y = 0; y < ROWS; y++) {
        const line = buffer.getLine(buffer.baseY + y);
        if (!line) continue;
        for (let x = 0; x < COLUMNS; ) {
          const cell = line.getCell(x);
          if (!cell || !cell.isBlink()) {
            x++;
            continue;
          }
          const background = cell.getBgColor();
          let end = x + 1;
          for (let next; end < COLUMNS; end++) {
            next = line.getCell(end);
            if (!next || !next.isBlink() || next.getBgColor() !== background) break;
          }
          runs.push({ y, x, width: end - x, background });
          x = end;
        }
      }
      const key = JSON.stringify(runs);
      if (key === this.blinkKey) return;
      this.blinkKey = key;
      for (const decoration of this.blinkDecorations) decoration.dispose();
      this.blinkDecorations = [];
      for (const run of runs) {
        const marker = this.term.registerMarker(run.y - buffer.cursorY);
        if (!marker) continue;
        const decoration = this.term.registerDecoration({
          marker, x: run.x, width: run.width, layer: 'top',
        });
        if (!decoration) {
          marker.dispose();
          continue;
        }
        decoration.onDispose(() => marker.dispose());
        decoration.onRender((overlay) => {
          overlay.classList.add('lampeggio');
          overlay.style.backgroundColor = '#' + run.background.toString(16).padStart(6, '0');
        });
        this.blinkDecorations.push(decoration);
      }
    },

    rankingPath(name) {
      return RANKING_DIRECTORY + '/' + name;
    },

    rankingBytes(name) {
      try {
        return Module.FS.readFile(this.rankingPath(name));
      } catch (missing) {
        return null;  // not made yet: nobody has chosen that table
      }
    },

    // A link for each file there is; the bytes are read when it is followed.
    refreshDownloads() {
      for (const name of RANKING_FILES) {
        const link = document.querySelector(`.classifica[data-file="${name}"] .scarica`);
        const exists = Module.FS.analyzePath(this.rankingPath(name)).exists;
        if (exists) link.removeAttribute('aria-disabled');
        else link.setAttribute('aria-disabled', 'true');
      }
    },

    download(name) {
      const bytes = this.rankingBytes(name);
      if (!bytes) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    },

    async load(name, file) {
      if (this.running) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      Module.FS.writeFile(this.rankingPath(name), bytes);
      await this.keepFiles();
      this.refreshDownloads();
      element('messaggio').textContent = `${name} caricato (${bytes.length} byte)`;
    },

    // The largest font at which the whole screen fits the window.
    fontSize() {
      const byWidth = (window.innerWidth - 32) / (COLUMNS * 0.61);
      const byHeight = (window.innerHeight - 160) / (ROWS * 1.2);
      return Math.max(10, Math.min(28, Math.floor(Math.min(byWidth, byHeight))));
    },

    async open() {
      // The emulator measures its cells from the font, so the font comes first.
      await document.fonts.load(`16px ${FONT}`, '─░◄');
      this.term = new Terminal({
        cols: COLUMNS,
        rows: ROWS,
        scrollback: 0,
        fontFamily: `${FONT}, monospace`,
        fontSize: this.fontSize(),
        cursorBlink: false,
        cursorStyle: 'underline',
        theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa' },
        // Decorations, which the blinking covers are, are still proposed API
        // in this version (package-lock.json pins it).
        allowProposedApi: true,
      });
      this.term.open(element('terminale'));
      this.term.onData((data) => this.receive(data));
      window.addEventListener('resize', () => {
        this.term.options.fontSize = this.fontSize();
      });
    },

    runtimeReady() {
      const FS = Module.FS;
      FS.mkdir(RANKING_DIRECTORY);
      FS.mount(FS.filesystems.IDBFS, {}, RANKING_DIRECTORY);
      FS.syncfs(true, (error) => {
        if (error) console.error('classifiche non lette', error);
        this.ready = true;
        this.refreshDownloads();
        element('gioca').disabled = false;
        document.body.dataset.stato = 'pronto';
      });
    },
  };

  element('gioca').addEventListener('click', () => page.start());
  for (const row of document.querySelectorAll('.classifica')) {
    const name = row.dataset.file;
    const input = row.querySelector('input[type=file]');
    row.querySelector('.carica').addEventListener('click', () => input.click());
    row.querySelector('.scarica').addEventListener('click', (event) => {
      event.preventDefault();
      page.download(name);
    });
    input.addEventListener('change', () => {
      if (input.files.length) page.load(name, input.files[0]);
      input.value = '';
    });
  }
  // A save is already on its way to IndexedDB; leaving starts one more in
  // case anything came after it.
  window.addEventListener('pagehide', () => page.ready && page.keepFiles());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && page.ready) page.keepFiles();
  });

  const opened = page.open();
  window.Module = {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onRuntimeInitialized: () => opened.then(() => page.runtimeReady()),
  };
})();
