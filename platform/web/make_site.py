#!/usr/bin/env python3
"""Puts the browser site together: the program, the page, one resource pack per density, the music
apart, the manifest, the icons and a service worker whose cache is named by a hash of the site.

A screen downloads one pack: the files the game opens at its density, each file's densest copy at
or below it (the game falls back from a missing copy to the set below, so a copy no screen of that
density opens is left out). Packs repeat files on the server; a client fetches one. The music is
not packed: the page fetches it after the first frame and the game starts it when it arrives."""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAM = ["melonade.js", "melonade.wasm"]
ICON_SIZES = [192, 512]
# The page shows the first; the larger one only a home screen asks for, so the service worker's
# install, which the first visit's downloads wait for, leaves it out.
PAGE_ICON = "icons/melonade_192.png"
# Not needed for the first frame: the title's music starts once its file has come.
LATE = re.compile(r"^sound/MD_Music_[^/]*\.mp3$")
DENSITY_FOLDER = re.compile(r"^(\d+)x$")


def files_under(folder):
    """Every file below `folder`, by its path relative to it."""
    out = []
    for dirpath, _, names in os.walk(folder):
        for name in names:
            out.append(os.path.relpath(os.path.join(dirpath, name), folder).replace(os.sep, "/"))
    return sorted(out)


def density_sets(resources):
    """{density: {relative name: path inside Resources/ of the copy the game opens there}}."""
    folders = {}
    for name in os.listdir(resources):
        m = DENSITY_FOLDER.match(name)
        if m and int(m.group(1)) > 1 and os.path.isdir(os.path.join(resources, name)):
            folders[int(m.group(1))] = name
    base = [f for f in files_under(resources) if not DENSITY_FOLDER.match(f.split("/")[0])]
    copies = {d: set(files_under(os.path.join(resources, folder))) for d, folder in folders.items()}
    sets = {}
    for density in [1] + sorted(folders):
        chosen = {}
        for name in sorted(set(base).union(*(copies[d] for d in copies if d <= density))):
            denser = [d for d in copies if d <= density and name in copies[d]]
            chosen[name] = f"{folders[max(denser)]}/{name}" if denser else name
        sets[density] = chosen
    return sets


def pack(packager, resources, site, name, files):
    """One pack of `files` (paths inside Resources/, mounted where the game looks for them): name.data
    and the name.js that loads it into the file system."""
    with tempfile.TemporaryDirectory() as staging:
        for path in files:
            os.makedirs(os.path.dirname(os.path.join(staging, path)), exist_ok=True)
            shutil.copy(os.path.join(resources, path), os.path.join(staging, path))
        subprocess.run([sys.executable, packager, os.path.join(site, name + ".data"), "--preload",
                        f"{staging}@/Resources", f"--js-output={os.path.join(site, name + '.js')}", "--no-node"],
                       check=True, cwd=site, stdout=subprocess.DEVNULL)
    return [name + ".data", name + ".js"]


def density_rule(node, tool):
    """{density: the least frame height at which the game takes it}, from the game's own rule."""
    # Emscripten 3.1's output cannot start under node 20's own fetch.
    out = subprocess.run([node, "--no-experimental-fetch", tool], check=True, capture_output=True, text=True).stdout
    return {int(k): v for k, v in json.loads(out).items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--site", required=True)
    ap.add_argument("--page", required=True, help="folder of the page's own files")
    ap.add_argument("--program", required=True, help="folder holding melonade.js and melonade.wasm")
    ap.add_argument("--resources", required=True)
    ap.add_argument("--icons", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--packager", required=True)
    ap.add_argument("--node", required=True)
    ap.add_argument("--density-rule", required=True, help="the game's density rule, built for node")
    args = ap.parse_args()

    site = args.site
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(os.path.join(site, "icons"))
    shell = []
    for name in PROGRAM:
        shutil.copy(os.path.join(args.program, name), site)
        shell.append(name)
    for name in sorted(os.listdir(args.page)):
        if name != "sw.js":
            shutil.copy(os.path.join(args.page, name), site)
            shell.append(name)
    icons = []
    for n in ICON_SIZES:
        shutil.copy(os.path.join(args.icons, f"melonade_{n}.png"), os.path.join(site, "icons", f"melonade_{n}.png"))
        (shell if f"icons/melonade_{n}.png" == PAGE_ICON else icons).append(f"icons/melonade_{n}.png")

    thresholds = density_rule(args.node, args.density_rule)
    sets = density_sets(args.resources)
    late = sorted(name for name in sets[1] if LATE.match(name))
    for name in late:
        os.makedirs(os.path.dirname(os.path.join(site, "late", name)), exist_ok=True)
        shutil.copy(os.path.join(args.resources, name), os.path.join(site, "late", name))
    unknown = set(thresholds) - set(sets)
    if unknown:
        sys.exit(f"the game takes densities {sorted(unknown)} that Resources/ has no folder for")
    densities = {}
    for density, chosen in sets.items():
        if density > 1 and density not in thresholds:
            continue  # a set the game never takes
        files = [path for name, path in chosen.items() if name not in late]
        densities[str(density)] = {"fromFrameHeight": thresholds.get(density, 0),
                                   "pack": pack(args.packager, args.resources, site, f"resources-{density}x", files)}

    manifest = {
        "name": "Melonade",
        "short_name": "Melonade",
        "description": "Two cat warriors cut the fruit thrown at them",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#000000",
        "theme_color": "#5aa0e6",
        "icons": [{"src": f"icons/melonade_{n}.png", "sizes": f"{n}x{n}", "type": "image/png", "purpose": "any"}
                  for n in ICON_SIZES],
    }
    with open(os.path.join(site, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=2)
    shell.append("manifest.webmanifest")

    packs = [p for d in densities.values() for p in d["pack"]]
    late_files = ["late/" + name for name in late]
    digest = hashlib.sha256()
    for name in sorted(shell + icons + packs + late_files):
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    build = f"{args.version}-{digest.hexdigest()[:12]}"
    with open(os.path.join(site, "build.json"), "w") as f:
        json.dump({"build": build, "densities": densities, "late": late}, f)
    with open(os.path.join(args.page, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@BUILD@", build).replace("@SHELL@", json.dumps(["./"] + shell + ["build.json"]))
    worker = worker.replace("@ON_DEMAND@", json.dumps(icons + packs + late_files))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)
    size = lambda n: os.path.getsize(os.path.join(site, n))
    print(f"site {build}: " + ", ".join(f"{n} {size(n)}" for n in PROGRAM + [d["pack"][0] for d in densities.values()]))


if __name__ == "__main__":
    main()
