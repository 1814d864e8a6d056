// The page around the game: sizes the frame and the canvas, turns the URL query into the game's
// flags, mounts the save folder from IndexedDB, fetches the screen's resource pack with a progress
// bar and the music after the first frame, and shows a clear line when something cannot run.
'use strict';
(function () {
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');
  window.melonadeState = 'loading';

  function fail(text) {
    if (window.melonadeState === 'failed') return;
    window.melonadeState = 'failed';
    loading.classList.add('failed');
    loading.style.display = 'flex';
    message.textContent = text;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run the game: it has no WebAssembly. Try a current Chrome, Firefox or Safari.');
    return;
  }
  window.addEventListener('error', (e) => {
    if (window.melonadeState === 'loading') fail('The game could not be loaded (' + (e.message || 'a download failed') + '). Check the connection and reload.');
  });

  const query = new URLSearchParams(location.search);
  const args = [];
  let wantReport = false;
  for (const [key, value] of query) {
    if (key === 'report') {
      wantReport = value !== '0' && value !== 'false';
      continue;
    }
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  if (wantReport) args.push('--report', 'page');
  // The frame: the screen's shape in portrait. Through WebGL the graphics card draws it at the
  // device's full pixel ratio (a 390 x 844 phone at ratio 3 draws 1170 x 2532), as sharp as the
  // screen. Without WebGL, or with ?renderer=software, the software rasteriser draws it, and its
  // time grows with the pixels: about 4.5 ms a frame at 480 x 800, eight times that at a ratio of 3,
  // so the frame is held to about as many pixels as 480 x 800 and the page scales it up.
  const kMaxSoftwarePixels = 480 * 800;
  function offersWebGL() {
    try {
      return !!document.createElement('canvas').getContext('webgl');
    } catch (e) {
      return false;
    }
  }
  const software = query.get('renderer') === 'software' || !offersWebGL();
  if (software && !query.has('renderer')) args.push('--renderer', 'software');
  // The page runs under the notch (viewport-fit=cover, so the bars beside the frame are black to the
  // screen's edge); the frame keeps to the safe area, where every button and score stays in view.
  const safeArea = () => document.getElementById('safe').getBoundingClientRect();
  let cssW = safeArea().width, cssH = safeArea().height;
  if (cssW > cssH) cssW = Math.round(cssH * 9 / 16);  // a landscape screen shows a portrait frame
  const fullRatio = window.devicePixelRatio || 1;
  const ratio = software ? Math.min(fullRatio, Math.sqrt(kMaxSoftwarePixels / (cssW * cssH))) : fullRatio;
  let frameW = Math.max(180, Math.round(cssW * ratio)), frameH = Math.max(320, Math.round(cssH * ratio));
  if (query.has('frame-size')) {
    const m = /^(\d+)x(\d+)$/.exec(query.get('frame-size'));
    if (m) { frameW = +m[1]; frameH = +m[2]; }
  } else {
    args.push('--frame-size', frameW + 'x' + frameH);
  }
  window.melonadeFrame = {width: frameW, height: frameH};

  // Letterboxed as in the desktop window: the frame keeps its shape, centred on the page.
  function fit() {
    const safe = safeArea();
    const scale = Math.min(safe.width / frameW, safe.height / frameH);
    const w = frameW * scale, h = frameH * scale;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = safe.left + (safe.width - w) / 2 + 'px';
    canvas.style.top = safe.top + (safe.height - h) / 2 + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // No scroll, zoom, selection or long-press menu; full screen on the first tap where allowed.
  for (const type of ['touchmove', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), {passive: false});
  }
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('pointerdown', function first() {
    document.removeEventListener('pointerdown', first);
    const root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) root.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  // A browser lets sound start only on a gesture that counts as one: a finger's touchstart does not
  // (touchend does), so SDL's own resume on touchstart alone would leave a phone silent.
  function resumeSound() {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (!audio || audio.state === 'running') return;
    audio.resume().catch(() => {});
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) document.addEventListener(type, resumeSound, true);

  // The browser's back button is the game's back key; the page keeps one history entry to catch it.
  history.pushState({melonade: true}, '');
  window.addEventListener('popstate', () => {
    history.pushState({melonade: true}, '');
    if (window.melonadeState === 'running') Module._melonade_back();
  });

  let syncing = false, again = false;
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('melonade: the save could not be stored in the browser: ' + err);
      if (again) { again = false; sync(); }
    });
  }

  const downloads = {};
  let frameStart = 0;
  let lateFiles = [];
  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [() => {
      FS.mkdir('/save');
      FS.mount(FS.filesystems.IDBFS, {}, '/save');
      Module.addRunDependency('save');
      FS.syncfs(true, (err) => {
        if (err) console.warn('melonade: no stored save could be read: ' + err);
        Module.removeRunDependency('save');
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    setStatus: (text) => {
      const m = /([^(]*)\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (!m) return;
      downloads[m[1]] = [+m[2], +m[3]];
      let got = 0, all = 0;
      for (const [a, b] of Object.values(downloads)) { got += a; all += b; }
      progress.style.width = (all ? 100 * got / all : 0) + '%';
      message.textContent = 'Loading… ' + Math.round(got / 1048576 * 10) / 10 + ' of ' + Math.round(all / 1048576 * 10) / 10 + ' MB';
    },
    // A benchmark that sets window.melonadeFrameTimes gets the main thread's time of every frame.
    preMainLoop: () => { frameStart = performance.now(); },
    postMainLoop: () => {
      const end = performance.now();
      if (window.melonadeFirstFrame === undefined) {
        window.melonadeFirstFrame = end;
        setTimeout(() => fetchLate(lateFiles), 0);
      }
      if (Array.isArray(window.melonadeFrameTimes)) window.melonadeFrameTimes.push(end - frameStart);
    },
    onAbort: (what) => fail('The game stopped: ' + what + '. Reload the page to try again.'),
    melonadeStarted: () => {
      window.melonadeLaunched = performance.now();
      window.melonadeState = 'running';
      loading.style.display = 'none';
      fit();
    },
    melonadeFailed: (line) => fail('The game cannot start: ' + line),
    melonadeSaved: sync,
    melonadeEnded: (report) => {
      if (wantReport) window.melonadeReport = JSON.parse(report);
      window.melonadeState = 'ended';
    },
  };

  // Scripts fetched together and run in order: a pack's loader before the game.
  function load(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.async = false;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src));
      document.body.appendChild(script);
    });
  }

  // The offline copy is made of what this screen fetches, so the page fetches through the service
  // worker once it has taken the page over (at once from the second visit on). A worker that does
  // not come in time leaves the copy incomplete, never the game waiting.
  function offlineCopy() {
    if (!('serviceWorker' in navigator)) return Promise.resolve();
    const worker = navigator.serviceWorker;
    const registered = worker.register('sw.js').then(() => true, (err) => {
      console.warn('melonade: no offline copy: ' + err);
      return false;
    });
    if (worker.controller) return Promise.resolve();
    return new Promise((resolve) => {
      worker.addEventListener('controllerchange', resolve, {once: true});
      registered.then((ok) => { if (!ok) resolve(); });
      setTimeout(resolve, 2000);
    });
  }

  // The music comes after the first frame, written where the game looks for it; the game starts it
  // then, or logs that it never came.
  function fetchLate(names) {
    for (const name of names) {
      fetch('late/' + name).then((r) => {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then((bytes) => {
        const path = '/Resources/' + name;
        let dir = '';
        for (const part of path.split('/').slice(1, -1)) {
          dir += '/' + part;
          if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
        }
        FS.writeFile(path, new Uint8Array(bytes));
        Module.ccall('melonade_file_came', null, ['string', 'number'], [name, 1]);
      }).catch((err) => {
        console.warn('melonade: ' + name + ' could not be downloaded (' + err.message + ')');
        Module.ccall('melonade_file_came', null, ['string', 'number'], [name, 0]);
      });
    }
  }

  // One pack: the files the game opens at this frame's density, the densest set whose least frame
  // height (written from the game's own rule) the frame reaches.
  Promise.all([fetch('build.json').then((r) => r.json()), offlineCopy()]).then(([build]) => {
    const [[density]] = Object.entries(build.densities).filter(([, set]) => frameH >= set.fromFrameHeight)
      .sort(([, a], [, b]) => b.fromFrameHeight - a.fromFrameHeight);
    for (const name of build.late) args.push('--coming', name);
    lateFiles = build.late;
    const [, loader] = build.densities[density].pack;
    return Promise.all([load(loader), load('melonade.js')]);
  }).catch((err) => {
    fail('A part of the game could not be downloaded (' + err.message + '). Check the connection and reload.');
  });
})();
