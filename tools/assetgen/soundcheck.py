"""Runs every sound the generator makes through melonade_sound_check, the game's own decoder and
level check, and refuses to put one that fails where the game would load it."""
import os
import shutil
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
_checker = None


def checker():
    """The checker program: $MELONADE_SOUND_CHECK, or built in build-release as run.sh builds the game."""
    global _checker
    if _checker:
        return _checker
    given = os.environ.get("MELONADE_SOUND_CHECK")
    if given:
        _checker = given
        return _checker
    build = os.path.join(ROOT, "build-release")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DMELONADE_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", str(min(6, os.cpu_count() or 2)), "--target", "melonade_sound_check"],
                   check=True, stdout=subprocess.DEVNULL)
    _checker = os.path.join(build, "melonade_sound_check")
    return _checker


class SoundRejected(Exception):
    pass


def _run(args, shown_as=None):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    result = subprocess.run([checker()] + args, env=env, capture_output=True, text=True)
    report = result.stdout + result.stderr
    for real, shown in (shown_as or {}).items():
        report = report.replace(real, shown)
    if result.returncode != 0:
        blocks, keep = [], False
        for text in report.strip().splitlines():
            if not text.startswith(" "):
                keep = not text.startswith("ok")
            if keep:
                blocks.append(text)
        raise SoundRejected("a sound fails the check:\n" + "\n".join(blocks))
    return report.strip()


def install(candidate, path, kind):
    """Moves `candidate` to `path` when it passes the checks for `kind` ("music" or "effect")."""
    report = _run(["--" + kind, candidate], {candidate: os.path.relpath(path, ROOT)})
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.move(candidate, path)
    return report.splitlines()[0]


def install_set(staging, res):
    """Moves every file under `staging`/sound to the same place under `res` when the set passes the
    rules between files too (fruit cuts told apart, the music loops equally loud)."""
    _run(["--resources", os.path.abspath(staging)])
    moved = []
    for folder, _, files in os.walk(os.path.join(staging, "sound")):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), staging)
            os.makedirs(os.path.dirname(os.path.join(res, rel)), exist_ok=True)
            shutil.move(os.path.join(staging, rel), os.path.join(res, rel))
            moved.append(rel)
    return sorted(moved)
