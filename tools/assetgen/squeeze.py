"""Stores every generated PNG as small as lossless encoding allows: zopflipng tries the PNG filters,
the smaller colour types that hold the picture exactly (palette, grey, no alpha) and a far more
thorough deflate than zlib's. Same input, same bytes, so a rerun stays byte-identical."""
import os
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

ZOPFLIPNG = "zopflipng"
# One pass of zopfli's deflate gets most of what more passes would, at a fraction of the time.
ITERATIONS = 1
# The machine is shared: at most this many encoders at once.
WORKERS = 4


def _squeeze(path):
    scratch = tempfile.mkdtemp(prefix="melonade_png_")
    try:
        out = os.path.join(scratch, "out.png")
        subprocess.run([ZOPFLIPNG, "-y", f"--iterations={ITERATIONS}", path, out], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if os.path.getsize(out) < os.path.getsize(path):
            os.replace(out, path)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def pngs_under(folders):
    return sorted(os.path.join(dirpath, f) for folder in folders
                  for dirpath, _, files in os.walk(folder) for f in files if f.endswith(".png"))


def squeeze(folders):
    """Re-encodes every PNG under the folders in place. Returns (bytes before, bytes after)."""
    if shutil.which(ZOPFLIPNG) is None:
        raise SystemExit(f"{ZOPFLIPNG} is missing: MELONADE_ASSET_TOOLS=1 scripts/deps.sh installs it")
    paths = pngs_under(folders)
    before = sum(os.path.getsize(p) for p in paths)
    with ThreadPoolExecutor(WORKERS) as pool:
        list(pool.map(_squeeze, paths))
    return before, sum(os.path.getsize(p) for p in paths)
