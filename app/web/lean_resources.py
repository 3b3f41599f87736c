#!/usr/bin/env python3
"""The page's copy of the built-in generated resources (scripts/web): every file as the native
build made it, except the MP3s (built-in songs, their preview clips, the menu's music), which
are encoded again at 96 kbit/s (44.1 kHz, as before) for a smaller site; one already leaner
stays as it is. lame --mp3input keeps their timing: both
files carry the gapless header, so a note still lands on its beat. Only files whose source
changed are made again; files gone from the source are removed."""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

BITRATE = '96'


def up_to_date(source, target):
    return os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source)


def encode(source, target):
    partial = target + '.part'
    subprocess.run(['lame', '--quiet', '--noreplaygain', '--mp3input', '-b', BITRATE, '--resample', '44.1', source,
                    partial], check=True)
    # A file already encoded leaner (the preview clips) stays as it is.
    if os.path.getsize(partial) >= os.path.getsize(source):
        shutil.copy2(source, partial)
    os.replace(partial, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('source', help='the native build\'s generated Resources folder')
    parser.add_argument('target', help='the page\'s copy')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    a = parser.parse_args()
    wanted = set()
    to_encode = []
    for folder, _, files in os.walk(a.source):
        for name in files:
            source = os.path.join(folder, name)
            target = os.path.join(a.target, os.path.relpath(source, a.source))
            wanted.add(target)
            if up_to_date(source, target):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if name.endswith('.mp3'):
                to_encode.append((source, target))
            else:
                shutil.copy2(source, target)
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for done in [pool.submit(encode, s, t) for s, t in to_encode]:
            done.result()
    for folder, _, files in os.walk(a.target):
        for name in files:
            path = os.path.join(folder, name)
            if path not in wanted:
                os.remove(path)
    print(f'web: {len(to_encode)} MP3s encoded at {BITRATE} kbit/s', file=sys.stderr)


if __name__ == '__main__':
    main()
