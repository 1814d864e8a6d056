#!/usr/bin/env python3
"""Writes the hostile seeds of every fuzz target into fuzz/corpus/<target>/: nesting deeper than
any parser's limit, numbers beyond every integer and float range, and long strings. The ordinary
seeds beside them are copies of real assets.

  fuzz/make_seeds.py
"""
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "save"))
import savecodec  # noqa: E402  (the independent save encoder of the tests)

DEEP = 3000            # jsoncpp stops at 1000 levels, the plist reader at 64
LONG = 60000           # below run.sh's -max_len of 65536
HUGE = ["1e999", "-1e999", "18446744073709551616", "-9223372036854775809", "2147483648", "-2147483649",
        "4294967296", "0.0000000000000000000000000000001", "1" * 400]


def write(target, name, data):
    os.makedirs(os.path.join(ROOT, target), exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(ROOT, target, name), "wb") as f:
        f.write(data)


def json_seeds(target, member):
    """Deep nesting inside the member a reader looks at, huge numbers and a long string."""
    write(target, "deep_arrays", '{"%s": %s%s}' % (member, "[" * DEEP, "]" * DEEP))
    write(target, "deep_objects", '{"%s": %s1%s}' % (member, '{"a":' * DEEP, "}" * DEEP))
    write(target, "huge_numbers", '{"%s": [%s]}' % (member, ", ".join(HUGE)))
    write(target, "long_string", '{"%s": "%s"}' % (member, "x" * LONG))


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, rows=None):
    header = png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    pixels = rows if rows is not None else b"".join(b"\0" + b"\x7f" * (4 * width) for _ in range(height))
    return b"\x89PNG\r\n\x1a\n" + header + png_chunk(b"IDAT", zlib.compress(pixels)) + png_chunk(b"IEND", b"")


def main():
    json_seeds("config", "gameControl")
    json_seeds("layout", "widgetTree")
    json_seeds("skeleton", "bones")
    for name, text in [("deep", '{"MaxScore": %s%s}' % ("[" * DEEP, "]" * DEEP)),
                       ("huge_numbers", '{"MaxScore": %s, "MaxArcScore": %s, "MaxZenScore": %s}' % (HUGE[2], HUGE[3], HUGE[0])),
                       ("long_string", '{"LeaderboardZen": "%s"}' % ("z" * LONG))]:
        write("save", name + "_text", text)
        write("save", name, savecodec.encode(text.encode()))
    write("script", "touches", '{"t":0.5,"touch":"began","id":1,"x":120,"y":300}\n'
          '{"t":1,"touch":"ended","id":1,"x":120,"y":300}\n{"t":2,"key":"back"}\n')
    write("script", "deep", '{"t":1,"key":%s%s}\n' % ("[" * DEEP, "]" * DEEP))
    write("script", "huge_times", "".join('{"t":%s,"key":"back"}\n' % n for n in HUGE))
    write("script", "long_line", '{"t":1,"key":"%s"}\n' % ("b" * LONG))
    deep_plist = "<plist><dict>" + "<key>k</key><dict>" * 2000 + "</dict>" * 2000 + "</dict></plist>"
    write("plist", "deep", deep_plist)
    write("particle", "deep", deep_plist)
    write("plist", "huge_numbers", "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
          "<string>{{%s,%s},{%s,%s}}</string></dict></dict></dict></plist>" % (HUGE[0], HUGE[2], HUGE[3], HUGE[8]))
    write("particle", "huge_numbers", "<plist><dict>" + "".join(
        "<key>%s</key><real>%s</real>" % (k, HUGE[i % len(HUGE)]) for i, k in enumerate(
            ["maxParticles", "duration", "particleLifespan", "startParticleSize", "speed", "emitterType"])) +
          "<key>textureFileName</key><string>%s</string></dict></plist>" % ("t" * LONG))
    write("fnt", "huge_numbers", "info face=\"f\" size=%s\ncommon lineHeight=%s base=%s\npage id=0 file=\"p.png\"\n"
          "char id=%s x=%s y=0 width=%s height=%s xoffset=0 yoffset=0 xadvance=%s\n" % tuple(HUGE[:8]))
    write("fnt", "long_string", "info face=\"%s\"\ncommon lineHeight=10 base=8\n" % ("f" * LONG))
    write("atlas", "huge_numbers", "\npage.png\nsize: %s,%s\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
          "body\n  rotate: false\n  xy: %s, %s\n  size: %s, %s\n  orig: 1, 1\n  offset: 0, 0\n  index: -1\n" % tuple(HUGE[:6]))
    write("atlas", "long_string", "\n%s.png\nsize: 4,4\n%s\n  xy: 0, 0\n  size: 1, 1\n" % ("p" * 30000, "r" * 30000))
    write("png", "small", png(4, 2))
    write("png", "huge_header", png(65535, 65535, rows=b""))
    write("png", "wide_header", png(8193, 1, rows=b""))
    write("png", "limit_side", png(1024, 1))


if __name__ == "__main__":
    main()
