"""Reads the generated files back the way the game does, for checks and previews."""
import json
import os
import re
import xml.etree.ElementTree as ET

from PIL import Image


def plist(path):
    def val(e):
        if e.tag == "dict":
            kids = list(e)
            return {kids[i].text: val(kids[i + 1]) for i in range(0, len(kids), 2)}
        if e.tag in ("string", "key"):
            return e.text or ""
        if e.tag == "integer":
            return int(e.text)
        if e.tag == "real":
            return float(e.text)
        if e.tag in ("true", "false"):
            return e.tag == "true"
        raise ValueError(e.tag)
    return val(ET.parse(path).getroot()[0])


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def frames(path):
    """Sprite frames of a plist: name -> picture cut from its page and put back in its untrimmed box."""
    doc = plist(path)
    page = Image.open(os.path.join(os.path.dirname(path), doc["metadata"]["textureFileName"])).convert("RGBA")
    out = {}
    for name, f in doc["frames"].items():
        x, y, w, h = map(int, numbers(f["frame"]))
        cut = page.crop((x, y, x + w, y + h))
        sw, sh = map(int, numbers(f.get("sourceSize", f"{{{w},{h}}}")))
        ox, oy = numbers(f.get("offset", "{0,0}"))
        whole = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
        # The offset is the trimmed centre minus the untrimmed centre, y up.
        whole.paste(cut, (round((sw - w) / 2 + ox), round((sh - h) / 2 - oy)))
        out[name] = whole
    return out


def font_metrics(path):
    """A BMFont text file's numbers: size, lineHeight, base, scaleW, scaleH, page and glyphs by id."""
    text = open(path, encoding="utf-8").read()

    def fields(line):
        return {k: int(v) for k, v in re.findall(r"(\w+)=(-?\d+)(?=\s|$)", line)}
    out = {"glyphs": {}}
    for line in text.splitlines():
        tag = line.split(" ", 1)[0]
        if tag == "info":
            out["size"] = fields(line)["size"]
        elif tag == "common":
            out.update({k: v for k, v in fields(line).items() if k in ("lineHeight", "base", "scaleW", "scaleH")})
        elif tag == "page":
            out["page"] = re.search(r'file="([^"]+)"', line).group(1)
        elif tag == "char":
            f = fields(line)
            out["glyphs"][f["id"]] = f
    return out


def atlas(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    page = Image.open(os.path.join(os.path.dirname(path), lines[1].strip())).convert("RGBA")
    regions, name = {}, None
    for line in lines[6:]:
        if not line.startswith(" "):
            name = line.strip()
            regions[name] = {}
        elif ":" in line:
            k, v = line.strip().split(":", 1)
            regions[name][k] = [int(p) for p in re.findall(r"-?\d+", v)] if k in ("xy", "size") else v.strip()
    return {n: page.crop((r["xy"][0], r["xy"][1], r["xy"][0] + r["size"][0], r["xy"][1] + r["size"][1]))
            for n, r in regions.items()}


def skeleton(json_path, atlas_path):
    """A Skeleton rebuilt from the files, so it can be posed and rendered."""
    from .skeleton import Skeleton
    doc = json.load(open(json_path, encoding="utf-8"))
    sk = Skeleton(os.path.basename(json_path))
    sk.bones = doc["bones"]
    sk.slots = doc["slots"]
    sk.skins = doc["skins"]
    sk.animations = doc["animations"]
    sk.images = atlas(atlas_path)
    sk.box = doc["skeleton"]
    return sk


TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Classes", "common", "AssetPaths.h")


def asset_table(path=TABLE):
    """The game's table of asset paths: name -> path, or name -> list of paths for a list.

    Raises ValueError, naming the entry, for what the table's own comment does not allow."""
    text = re.sub(r"//[^\n]*", "", open(path, encoding="utf-8").read())
    entries = re.findall(r"inline constexpr const char\* (k\w+)(\[\])? = ([^;]*);", text)
    if len(entries) != text.count("constexpr"):
        raise ValueError(f"{path}: an entry is not of the form the table's comment gives")
    table = {}
    for name, is_list, body in entries:
        items = []
        for literal, ref in re.findall(r'"([^"]*)"|(k\w+)', body):
            if ref and not isinstance(table.get(ref), str):
                raise ValueError(f"{path}: {name} names {ref}, which is not an earlier path")
            items.append(table[ref] if ref else literal)
        if not is_list and len(items) != 1:
            raise ValueError(f"{path}: {name} is not one path")
        table[name] = items if is_list else items[0]
    if not table:
        raise ValueError(f"{path}: no entries")
    return table


def skeleton_files(table):
    """(name, json, atlas) of every skeleton the table names: the warriors, then the effects."""
    files = [(w, f"{table['kWarriorFolder']}{w}/{w}.json", f"{table['kWarriorFolder']}{w}/{w}.atlas")
             for w in table["kWarriorNames"]]
    files += [(e, f"{table['kEffectFolder']}{e}/skeleton.json", f"{table['kEffectFolder']}{e}/skeleton.atlas")
              for e in table["kEffectNames"]]
    return files
