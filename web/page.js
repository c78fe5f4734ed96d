// The page around the game: the terminal emulator the program draws in, the
// "Gioca" button that starts a run (browsers allow sound only after a
// gesture, so the program waits for one), the sound, and the ranking files,
// kept in the browser's IndexedDB and offered for download and upload.
//
// The program itself is the WebAssembly module that follows this script; it
// reaches the page only through the methods of `page` below (see
// web/emscripten_page.cpp and web/shared_files.cpp).
'use strict';

(function () {
  // Where the program finds its ranking files: a directory of the module's
  // file system, in memory, whose files the page keeps in IndexedDB.
  const RANKING_DIRECTORY = '/classifiche';
  const RANKING_FILES = ['SCHIAPPE.YAT', 'CHAMPION.YAT'];
  const COLUMNS = 80;
  const ROWS = 25;
  const FONT = '"DejaVu Sans Mono"';

  const element = (id) => document.getElementById(id);

  // The ranking files in IndexedDB, one record a file, as emscripten's IDBFS
  // kept them in earlier versions of the page (its database, store and
  // records), so that the tables of those visits are still there. Every tab
  // of the browser reads and writes the same records.
  const store = {
    DATABASE: RANKING_DIRECTORY,
    VERSION: 21,
    FILES: 'FILE_DATA',
    opened: null,

    database() {
      this.opened ??= new Promise((resolve, reject) => {
        const request = indexedDB.open(this.DATABASE, this.VERSION);
        request.onupgradeneeded = () => {
          const files = request.result.createObjectStore(this.FILES);
          files.createIndex('timestamp', 'timestamp', { unique: false });
        };
        request.onsuccess = () => {
          const db = request.result;
          // A page of a later version wants the database: let it have it.
          db.onversionchange = () => {
            db.close();
            this.opened = null;
          };
          resolve(db);
        };
        request.onerror = () => {
          this.opened = null;
          reject(request.error);
        };
      });
      return this.opened;
    },

    async transaction(mode, work) {
      const db = await this.database();
      // 'strict': the save is on the disk, not only in the browser's cache,
      // when it is reported done.
      const transaction = db.transaction(this.FILES, mode, { durability: 'strict' });
      const result = work(transaction.objectStore(this.FILES));
      await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onabort = () => reject(transaction.error);
      });
      return result.result;
    },

    // The bytes of a file, or null when no tab has saved it yet.
    async read(path) {
      const record = await this.transaction('readonly', (files) => files.get(path));
      return record?.contents ? new Uint8Array(record.contents) : null;
    },

    write(path, bytes) {
      const record = { timestamp: new Date(), mode: 0o100666, contents: bytes };
      return this.transaction('readwrite', (files) => files.put(record, path));
    },

    async paths() {
      return this.transaction('readonly', (files) => files.getAllKeys());
    },
  };

  // One Web Lock for each ranking file, shared by the tabs of the browser:
  // shared to read the file, alone to save it. A browser without them
  // (a page served without https) uses the files as a terminal uses a file
  // system without locks: without one.
  const lockName = (path) => `Gioco del Poker ${path}`;
  function withLock(path, mode, work) {
    if (!navigator.locks) return work();
    return navigator.locks.request(lockName(path), { mode }, work);
  }

  // Tells the other tabs that a ranking file changed, so that their links
  // offer it; their next ranking screens read it again anyway.
  const news = typeof BroadcastChannel === 'function'
    ? new BroadcastChannel('Gioco del Poker classifiche') : null;

  // The program's lock of a ranking file (web/shared_files.cpp): what fcntl
  // and fsync are told, and the kinds of lock they ask for.
  const ANSWER = { done: 0, notShared: 1, busy: 2, failed: 3, full: 4 };
  const LOCK = { read: 0, write: 1, unlock: 2 };

  // The bytes the emulator sends for a key the page may have to send itself
  // (one typed while the screen does not have the focus); null for a key it
  // sends nothing for. The cursor keys follow the emulator's mode, as its own
  // keyboard does.
  function keyBytes(term, event) {
    const cursor = (letter) => (term.modes.applicationCursorKeysMode ? '\x1bO' : '\x1b[') + letter;
    const special = {
      Enter: '\r', Tab: event.shiftKey ? '\x1b[Z' : '\t', Backspace: '\x7f', Escape: '\x1b',
      ArrowUp: cursor('A'), ArrowDown: cursor('B'), ArrowRight: cursor('C'), ArrowLeft: cursor('D'),
      Home: cursor('H'), End: cursor('F'),
      Insert: '\x1b[2~', Delete: '\x1b[3~', PageUp: '\x1b[5~', PageDown: '\x1b[6~',
    };
    if (event.altKey || event.metaKey) return null;
    if (Object.hasOwn(special, event.key)) return special[event.key];
    if ([...event.key].length !== 1) return null;
    if (!event.ctrlKey) return event.key;
    // Ctrl with a letter: its control byte (Ctrl+C, the interrupt, above all).
    const letter = event.key.toLowerCase();
    return letter >= 'a' && letter <= 'z' ? String.fromCharCode(letter.charCodeAt(0) - 96) : null;
  }

  // How long the program must have been waiting before a screen reader is
  // told what changed: the frames of a throw come faster.
  const ANNOUNCE_AFTER_MS = 300;

  // Below this the screen's text is hard to read on a phone.
  const READABLE_FONT = 9;

  // What a click or a key may be meant for instead of the game.
  const CONTROLS = 'a[href], button, input, select, textarea, label, [contenteditable]';

  const page = {
    term: null,
    running: false,
    ready: false,
    typed: [],
    wake: null,
    audio: null,
    sound: null,
    held: new Map(),  // path -> letting go of its Web Lock
    blinkKey: '',
    turnHint: 'unsaid',
    cursorShown: false,
    beeped: false,
    announced: [],  // the rows as the last announcement found them
    announceTimer: null,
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
      this.scheduleAnnouncement();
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

    // --- what a screen reader is told ---------------------------------------

    scheduleAnnouncement() {
      clearTimeout(this.announceTimer);
      this.announceTimer = setTimeout(() => this.announce(), ANNOUNCE_AFTER_MS);
    },

    // After a wait has lasted a moment: the lines of text that are new since
    // the last announcement, the row of the cursor when a field shows it, and
    // a beep. Boxes, shades and arrows are drawing, not text.
    announce() {
      if (!this.running) return;
      const buffer = this.term.buffer.active;
      const rows = Array.from({ length: ROWS },
        (_, y) => buffer.getLine(buffer.baseY + y)?.translateToString(true) ?? '');
      const spoken = (row) => row.replace(/[\u2190-\u21ff\u2500-\u25ff]/g, ' ')
        .replace(/\s+/g, ' ').trim();
      const cursorRow = this.cursorShown ? buffer.cursorY : -1;
      const parts = [];
      if (this.beeped) parts.push('Bip.');
      rows.forEach((row, y) => {
        if (y !== cursorRow && row !== this.announced[y] && spoken(row)) parts.push(spoken(row));
      });
      if (cursorRow >= 0 && (rows[cursorRow] !== this.announced[cursorRow] || parts.length)) {
        parts.push(`Riga ${cursorRow + 1}: ${spoken(rows[cursorRow]) || 'vuota'}.`);
      }
      this.beeped = false;
      this.announced = rows;
      if (parts.length) element('annuncio').textContent = parts.join(' ');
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

    // The program takes or lets go of the lock of a file (fcntl F_OFD_SETLK).
    // Never waits for the lock: a lock another tab holds is busy, and the
    // program tries again as it would with another run's lock. Once it holds
    // the lock, the file is what IndexedDB keeps, so that the program reads
    // the other tabs' saves.
    async lockFile(path, type) {
      if (!this.isRanking(path)) return ANSWER.notShared;
      if (type === LOCK.unlock) {
        this.letGo(path);
        return ANSWER.done;
      }
      if (this.held.has(path)) return ANSWER.busy;
      if (navigator.locks) {
        const mode = type === LOCK.read ? 'shared' : 'exclusive';
        const granted = await new Promise((resolve) => {
          navigator.locks.request(lockName(path), { mode, ifAvailable: true }, (lock) => {
            if (!lock) return resolve(false);
            return new Promise((letGo) => {
              this.held.set(path, letGo);
              resolve(true);
            });
          }).catch(() => resolve(false));
        });
        if (!granted) return ANSWER.busy;
      } else {
        this.held.set(path, () => {});
      }
      try {
        Module.FS.writeFile(path, (await store.read(path)) ?? new Uint8Array(0));
        return ANSWER.done;
      } catch (error) {
        console.error('classifica non letta', path, error);
        this.letGo(path);
        return ANSWER.failed;
      }
    },

    letGo(path) {
      const letGo = this.held.get(path);
      this.held.delete(path);
      letGo?.();
    },

    // The program syncs a file (fsync): it goes to IndexedDB, and the call
    // returns once IndexedDB has it.
    async keepFile(path) {
      if (!this.isRanking(path)) return ANSWER.notShared;
      try {
        await store.write(path, Module.FS.readFile(path));
      } catch (error) {
        console.error('classifica non salvata', path, error);
        return error?.name === 'QuotaExceededError' ? ANSWER.full : ANSWER.failed;
      }
      news?.postMessage({ changed: path });
      this.refreshDownloads();
      return ANSWER.done;
    },

    ended(status, message) {
      this.running = false;
      this.wake = null;
      this.typed = [];
      element('messaggio').textContent = message;
      document.body.dataset.stato = 'finito';
      document.body.dataset.uscita = String(status);
      // The program lets go of its locks on every way out; should one be
      // left, the other tabs must not wait for it.
      for (const path of [...this.held.keys()]) this.letGo(path);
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
      element('opzioni').hidden = true;
      for (const button of document.querySelectorAll('.carica')) button.disabled = true;
      document.body.dataset.stato = 'in gioco';
      this.term.reset();
      this.announced = [];
      this.cursorShown = false;
      this.term.focus();
      Module.callMain(this.programArguments());
    },

    // The program's command line: the directory of the ranking files, then
    // the options the boxes beside "Gioca" ask for, as they are at the press.
    programArguments() {
      const options = [];
      if (element('computer').checked) options.push('--computer');
      if (element('suggerimenti').checked) options.push('--hints');
      if (element('annulla').checked) options.push('--undo');
      if (element('analisi').checked) options.push('--review');
      return [RANKING_DIRECTORY, ...options];
    },

    showIdle() {
      element('gioca').hidden = false;
      element('opzioni').hidden = false;
      // Where the page is, it stays: the button is on the screen already.
      element('gioca').focus({ preventScroll: true });
      for (const button of document.querySelectorAll('.carica')) button.disabled = false;
    },

    // Keys typed while the screen does not have the focus go to the game all
    // the same, and the focus with them; a link or a button keeps only Enter
    // and Space, which are its own, and Ctrl+V pastes into the screen.
    keyElsewhere(event) {
      if (!this.running || event.target === this.term.textarea) return;
      if (event.isComposing || event.key === 'Process' || event.key === 'Unidentified') return;
      const control = event.target.closest?.(CONTROLS);
      if (control && (event.key === 'Enter' || event.key === ' ')) return;
      if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(event.key)) return;
      this.term.focus();
      if (this.isPaste(event)) return;  // the browser pastes where the focus now is
      const bytes = keyBytes(this.term, event);
      event.preventDefault();
      if (bytes !== null) this.term.input(bytes);
    },

    // Ctrl+V and Cmd+V paste as Ctrl+Shift+V and the menu do: the browser
    // pastes into the screen and the emulator sends the text, each newline
    // as Enter.
    isPaste(event) {
      return (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'v';
    },

    // A click during a run that is not on a control gives the keys back to
    // the game; one on the page's margin does not take them away at all.
    keepFocus(event) {
      if (!this.running || event.target.closest?.(CONTROLS)) return;
      if (this.term.element.contains(event.target)) return;  // the emulator's own
      event.preventDefault();
    },

    refocus(event) {
      if (!this.running || event.target.closest?.(CONTROLS)) return;
      if (this.term.textarea !== document.activeElement) this.term.focus();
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

    isRanking(path) {
      return RANKING_FILES.some((name) => path === this.rankingPath(name));
    },

    // A link for each file some tab has saved; the bytes are read when it is
    // followed.
    async refreshDownloads() {
      let saved = [];
      try {
        saved = await store.paths();
      } catch (error) {
        console.error('classifiche non lette', error);
      }
      for (const name of RANKING_FILES) {
        const link = document.querySelector(`.classifica[data-file="${name}"] .scarica`);
        if (saved.includes(this.rankingPath(name))) link.removeAttribute('aria-disabled');
        else link.setAttribute('aria-disabled', 'true');
      }
    },

    // The file as IndexedDB has it now, read under its lock, so that a save
    // of another tab is never seen half made.
    async download(name) {
      const path = this.rankingPath(name);
      const bytes = await withLock(path, 'shared', () => store.read(path));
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
      const path = this.rankingPath(name);
      try {
        await withLock(path, 'exclusive', () => store.write(path, bytes));
      } catch (error) {
        element('messaggio').textContent = `${name} non caricato: ${error?.message ?? error}`;
        return;
      }
      news?.postMessage({ changed: path });
      await this.refreshDownloads();
      element('messaggio').textContent = `${name} caricato (${bytes.length} byte)`;
    },

    // The largest font at which the whole screen, and the row of keys under
    // it when there is one, fit the window: in whole pixels from 10 up, as
    // far down as needed in half pixels. A tall window keeps room under the
    // screen for the message and the rankings' heading; a low one gives it.
    fontSize() {
      const keys = element('tasti').hidden ? 0 : element('tasti').offsetHeight + 6;
      const below = window.innerHeight >= 600 ? 160 : element('schermo').offsetTop + 16;
      const margins = window.innerWidth >= 600 ? 32 : 16;
      const byWidth = (window.innerWidth - margins) / (COLUMNS * 0.61);
      const byHeight = (window.innerHeight - below - keys) / (ROWS * 1.2);
      const size = Math.min(28, byWidth, byHeight);
      return size >= 10 ? Math.floor(size) : Math.max(4, Math.floor(size * 2) / 2);
    },

    // Sets the font, then makes sure the screen is wholly in the window,
    // a half pixel less at a time should the estimate be short.
    fit() {
      let size = this.fontSize();
      this.term.options.fontSize = size;
      const fits = () => {
        const box = this.term.element.querySelector('.xterm-screen').getBoundingClientRect();
        return box.left >= 0 && box.right <= document.documentElement.clientWidth;
      };
      for (let tries = 0; tries < 8 && !fits() && size > 4; tries++) {
        size -= 0.5;
        this.term.options.fontSize = size;
      }
      // Said once: a phone held upright shows a larger screen on its side.
      const small = size < READABLE_FONT;
      if (small && this.turnHint === 'unsaid') this.turnHint = 'shown';
      else if (!small && this.turnHint === 'shown') this.turnHint = 'said';
      element('girare').hidden = this.turnHint !== 'shown';
    },

    // On a touch screen, or with no keyboard but a finger, the keys a phone's
    // keyboard lacks come in a row under the screen.
    showKeyRow() {
      if (!element('tasti').hidden) return;
      element('tasti').hidden = false;
      this.fit();
    },

    // A key of that row: the bytes the emulator sends for it, to the game.
    // The focus stays where it was, and with it the phone's own keyboard.
    pressKey(button) {
      if (!this.running) return;
      const bytes = keyBytes(this.term, { key: button.dataset.key, shiftKey: 'shift' in button.dataset });
      if (bytes !== null) this.term.input(bytes);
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
        // Rows that assistive technology can read.
        screenReaderMode: true,
        // Yellow, to show on every background of the game and on the shade of
        // an empty field.
        theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#ffff55' },
        // Decorations, which the blinking covers are, are still proposed API
        // in this version (package-lock.json pins it).
        allowProposedApi: true,
      });
      Terminal.strings.promptLabel = 'Tastiera del gioco';
      Terminal.strings.tooMuchOutput = 'Troppo testo da leggere: scorrere le righe una per una';
      this.term.open(element('terminale'));
      // Whether a field's cursor shows, and the bell, for the announcements.
      for (const [final, shown] of [['h', true], ['l', false]]) {
        this.term.parser.registerCsiHandler({ prefix: '?', final }, (params) => {
          if (params.includes(25)) this.cursorShown = shown;
          return false;  // the emulator does its own work with it too
        });
      }
      this.term.onBell(() => {
        this.beeped = true;
      });
      this.term.onData((data) => this.receive(data));
      this.term.attachCustomKeyEventHandler((event) => !this.isPaste(event));
      // Whether the screen has the keys, shown plainly beside it.
      const hasKeys = (yes) => {
        document.body.dataset.tastiera = yes ? 'gioco' : 'altrove';
      };
      this.term.textarea.addEventListener('focus', () => hasKeys(true));
      this.term.textarea.addEventListener('blur', () => hasKeys(false));
      hasKeys(document.activeElement === this.term.textarea);
      const touch = ['(pointer: coarse)', '(any-pointer: coarse)', '(hover: none)']
        .some((query) => window.matchMedia(query).matches) || navigator.maxTouchPoints > 0;
      if (touch) element('tasti').hidden = false;
      window.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'touch') this.showKeyRow();
      }, { passive: true });
      this.fit();
      window.addEventListener('resize', () => this.fit());
    },

    async runtimeReady() {
      // The files are brought from IndexedDB as the program locks them.
      Module.FS.mkdir(RANKING_DIRECTORY);
      if (news) news.onmessage = () => this.refreshDownloads();
      await this.refreshDownloads();
      this.ready = true;
      element('gioca').disabled = false;
      document.body.dataset.stato = 'pronto';
    },
  };

  element('gioca').addEventListener('click', () => page.start());
  window.addEventListener('keydown', (event) => page.keyElsewhere(event), true);
  for (const button of element('tasti').querySelectorAll('button')) {
    // No focus for the button: the screen keeps it, and the phone its keyboard.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => page.pressKey(button));
  }
  document.addEventListener('mousedown', (event) => page.keepFocus(event));
  document.addEventListener('click', (event) => page.refocus(event));
  for (const row of document.querySelectorAll('.classifica')) {
    const name = row.dataset.file;
    const input = row.querySelector('input[type=file]');
    row.querySelector('.carica').addEventListener('click', () => input.click());
    row.querySelector('.scarica').addEventListener('click', (event) => {
      event.preventDefault();
      page.download(name);
      // Followed with the mouse during a run, the link hands the keys back
      // to the game; followed with Enter, it keeps them for another Enter.
      if (page.running && event.detail > 0) page.term.focus();
    });
    input.addEventListener('change', () => {
      if (input.files.length) page.load(name, input.files[0]);
      input.value = '';
    });
  }
  const opened = page.open();
  window.Module = {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onRuntimeInitialized: () => opened.then(() => page.runtimeReady()),
  };
})();
