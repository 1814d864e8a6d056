#!/usr/bin/env python3
"""Puts the browser site together: the program, the page, the resource packs, the manifest, the
icons and a service worker whose cache is named by a hash of everything it caches."""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

PROGRAM = ["melonade.js", "melonade.wasm"]
ICON_SIZES = [192, 512]


def pack(packager, resources, site, name, mount, excluded):
    """One pack: name.data and the name.js that loads it into the file system at `mount`."""
    src = resources if mount == "/Resources" else os.path.join(resources, mount[len("/Resources/"):])
    cmd = [sys.executable, packager, os.path.join(site, name + ".data"), "--preload", f"{src}@{mount}",
           f"--js-output={os.path.join(site, name + '.js')}", "--no-node"]
    if excluded:
        cmd += ["--exclude"] + excluded
    subprocess.run(cmd, check=True, cwd=site)
    return [name + ".data", name + ".js"]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--site", required=True)
    ap.add_argument("--page", required=True, help="folder of the page's own files")
    ap.add_argument("--program", required=True, help="folder holding melonade.js and melonade.wasm")
    ap.add_argument("--resources", required=True)
    ap.add_argument("--icons", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--packager", required=True)
    ap.add_argument("--densities", nargs="*", default=[], help="density folders of Resources/ (2x, 3x)")
    args = ap.parse_args()

    site = args.site
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(os.path.join(site, "icons"))
    files = []
    for name in PROGRAM:
        shutil.copy(os.path.join(args.program, name), site)
        files.append(name)
    densities = sorted(d for d in args.densities if os.path.isdir(os.path.join(args.resources, d)))
    excluded = [os.path.join(args.resources, d) + "*" for d in densities]
    files += pack(args.packager, args.resources, site, "resources", "/Resources", excluded)
    packs = {}
    for d in densities:
        packs[d] = pack(args.packager, args.resources, site, "resources-" + d, "/Resources/" + d, [])
    for name in sorted(os.listdir(args.page)):
        if name != "sw.js":
            shutil.copy(os.path.join(args.page, name), site)
            files.append(name)
    for n in ICON_SIZES:
        shutil.copy(os.path.join(args.icons, f"melonade_{n}.png"), os.path.join(site, "icons", f"melonade_{n}.png"))
        files.append(f"icons/melonade_{n}.png")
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
    files.append("manifest.webmanifest")

    digest = hashlib.sha256()
    for name in sorted(files + [p for pack_files in packs.values() for p in pack_files]):
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    build = f"{args.version}-{digest.hexdigest()[:12]}"
    with open(os.path.join(site, "build.json"), "w") as f:
        json.dump({"build": build, "densities": {d: p for d, p in packs.items()}}, f)
    with open(os.path.join(args.page, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@BUILD@", build).replace("@FILES@", json.dumps(["./"] + files + ["build.json"]))
    worker = worker.replace("@PACKS@", json.dumps([p for pack_files in packs.values() for p in pack_files]))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)
    print(f"site {build}: " + ", ".join(f"{n} {os.path.getsize(os.path.join(site, n))}" for n in files[:4]))


if __name__ == "__main__":
    main()
