"""The page's figures in headless Chromium from a loopback server: page load to the start card
(painted, and the game ready for its key), the start key to the title's first frame, the bytes of
the files a first visit loads (plain and gzip), the CPU of all the browser's processes while the
title waits for a key, and the time from a speaker call to its sound.
  /usr/bin/python3 bench/page_bench.py [PAGE_DIR] [NATIVE_ZIRKOPAN] [LOADS] [IDLE_SECONDS]
(defaults: build-web/page, build/src/app/zirkopan, 10, 5). Figures, not tests: it asserts nothing."""

import gzip
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "hosts", "browser"))

import page_driver  # noqa: E402

PAGE_DIR = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/page")
NATIVE = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/src/app/zirkopan")
LOADS = int(sys.argv[3]) if len(sys.argv) > 3 else 10
IDLE_S = float(sys.argv[4]) if len(sys.argv) > 4 else 5
page_driver.NATIVE_BINARY = NATIVE
page_driver.DATA_DIR = os.path.join(HERE, "..", "data")
TICKS_PER_S = os.sysconf("SC_CLK_TCK")


def mark(driver, name):
    return driver.execute_script(
        "const m = performance.getEntriesByName(arguments[0]); return m.length ? m[0].startTime : null;",
        name)


def wait_for_mark(page, name):
    page.wait_until("performance.getEntriesByName('%s').length > 0" % name)
    return mark(page.driver, name)


def stat_fields(pid):
    """A process's /proc stat after its name (state first), or None once it is gone."""
    try:
        with open("/proc/%s/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return None


def process_tree(root):
    children = {}
    for pid in os.listdir("/proc"):
        fields = stat_fields(pid) if pid.isdigit() else None
        if fields:
            children.setdefault(int(fields[1]), []).append(int(pid))
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo += children.get(pid, [])
    return tree


def cpu_ticks(pids):
    ticks = {}
    for pid in pids:
        fields = stat_fields(pid)
        if fields:
            ticks[pid] = int(fields[11]) + int(fields[12])
    return ticks


def loads(url):
    """Fresh browsers loading the page: first paint of the card, the game ready, the start key to
    the first frame of the title."""
    painted, ready, title = [], [], []
    files = set()
    for _ in range(LOADS):
        driver = page_driver.start_browser()
        try:
            page = page_driver.Page(driver, url)
            driver.get(url + "index.html")
            ready.append(wait_for_mark(page, "zirkopan-ready"))
            painted.append(driver.execute_script(
                "const p = performance.getEntriesByName('first-contentful-paint');"
                "return p.length ? p[0].startTime : null;"))
            driver.execute_script("""
                window.keyAt = null;
                addEventListener('keydown', e => { if (keyAt === null) keyAt = e.timeStamp; },
                                 true);""")
            page.type("<SPACE>")
            first = wait_for_mark(page, "zirkopan-first-frame")
            title.append(first - driver.execute_script("return keyAt;"))
            files |= set(driver.execute_script("""
                return performance.getEntriesByType('resource').map(r => r.name)
                  .concat([location.href]);"""))
        finally:
            driver.quit()
    return painted, ready, title, files


def file_bytes(url, names):
    plain = packed = 0
    listed = []
    for name in sorted(names):
        path = name[len(url):].split("?")[0] or "index.html"
        full = os.path.join(PAGE_DIR, path)
        if not os.path.isfile(full):
            continue
        with open(full, "rb") as f:
            data = f.read()
        plain += len(data)
        packed += len(gzip.compress(data, 9))
        listed.append(path)
    return plain, packed, listed


def process_kind(pid):
    """The kind of a browser process, from its command line (which Chromium writes as one
    string)."""
    try:
        with open("/proc/%d/cmdline" % pid) as cmdline:
            line = cmdline.read().replace("\0", " ")
    except OSError:
        return "gone"
    sub_type = re.search(r"--utility-sub-type=(\w+)", line)
    if sub_type:
        return "utility " + sub_type.group(1)
    kind = re.search(r"--type=([\w-]+)", line)
    if kind:
        return kind.group(1) + (" (browser's own pages)" if "--top-chrome-webui" in line else "")
    return os.path.basename(line.split(" ")[0])


def cpu_by_kind(driver, seconds):
    pids = process_tree(driver.service.process.pid)
    before = cpu_ticks(pids)
    started = time.monotonic()
    time.sleep(seconds)
    after = cpu_ticks(pids)
    elapsed = time.monotonic() - started
    kinds = {}
    for pid in after:
        if pid in before:
            kind = process_kind(pid)
            kinds[kind] = kinds.get(kind, 0) + 100.0 * (after[pid] - before[pid]) / TICKS_PER_S / elapsed
    return kinds


def idle_cpu(url):
    """The browser's processes while the title waits for its key (its text blinks): first in the
    seconds after its tone, when the sound device has come to rest but the browser still shows
    the tab's sound, then once everything has settled; and the same browser on an empty page
    after: the difference is the page's."""
    driver = page_driver.start_browser()
    try:
        page = page_driver.Page(driver, url)
        driver.get(url + "index.html")
        wait_for_mark(page, "zirkopan-ready")
        page.type("<SPACE>")
        wait_for_mark(page, "zirkopan-first-frame")
        time.sleep(3)  # the title's tone, then the wait for a key
        after_tone = cpu_by_kind(driver, IDLE_S)
        time.sleep(max(0.0, 10 - IDLE_S))  # the browser's sound indicator goes out
        settled = cpu_by_kind(driver, IDLE_S)
        driver.get("about:blank")
        time.sleep(3)
        blank = cpu_by_kind(driver, IDLE_S)
        return after_tone, settled, blank
    finally:
        driver.quit()


def speaker_latency(url):
    """From each speaker call of the solved word's tune, played in real time, to its sound: the
    call's lead to the time it was scheduled for, and the audio path's own latency."""
    driver = page_driver.start_browser()
    try:
        page = page_driver.Page(driver, url)
        script = "@0 <SPACE>1YY<SPACE>\n@20001 WHIZ\n"
        folder = page_driver.tempfile.mkdtemp(prefix="zirkopan-bench-")
        with open(os.path.join(folder, "engl.lex"), "wb") as out:
            out.write(b"WHIZZ\r\n")
        page.open()
        page.use_own_lexicons(folder, ["engl.lex"])
        page.start()
        page_driver.play_and_compare(page, None, script, [])
        logged = len(page.speaker_log())
        page.wait_until("zirkopanTest.audioState().state === 'suspended'", 5)  # at rest
        page.real_time_to(24001)
        entries = driver.execute_script("return Zirkopan.driver.log;")[logged:]
        audio = driver.execute_script(
            "return zirkopanTest.audioLatency();")
        page_driver.shutil.rmtree(folder, ignore_errors=True)
        leads = [entry[3] - entry[2] for entry in entries]
        return leads, audio
    finally:
        driver.quit()


def main():
    with page_driver.serve(PAGE_DIR) as url:
        painted, ready, title, files = loads(url)
        plain, packed, listed = file_bytes(url, files)
        tone_cpu, title_cpu, blank_cpu = idle_cpu(url)
        leads, (base, output, woken) = speaker_latency(url)
    print("loads: %d fresh headless browsers, loopback server" % LOADS)
    print("start card painted (first contentful paint): median %.0f ms, max %.0f ms" %
          (statistics.median(painted), max(painted)))
    print("game ready on the start card: median %.0f ms, max %.0f ms" %
          (statistics.median(ready), max(ready)))
    print("start key to the title's first frame: median %.1f ms, max %.1f ms" %
          (statistics.median(title), max(title)))
    print("first visit's files: %s" % ", ".join(listed))
    print("bytes: %d plain, %d gzip -9" % (plain, packed))
    print("idle on the title, %% of a core over %.0f s: 3 s after its first frame, then settled "
          "(%.0f s after), and the same browser on about:blank:" % (IDLE_S, 3 + max(IDLE_S, 10)))
    for kind in sorted(set(tone_cpu) | set(title_cpu) | set(blank_cpu)):
        print("  %-40s %6.2f %6.2f %6.2f" % (kind, tone_cpu.get(kind, 0), title_cpu.get(kind, 0),
                                            blank_cpu.get(kind, 0)))
    print("  %-40s %6.2f %6.2f %6.2f" % ("all", sum(tone_cpu.values()), sum(title_cpu.values()),
                                        sum(blank_cpu.values())))
    print("speaker call to its scheduled time: median %.1f ms, max %.1f ms (%d calls); "
          "audio path: base %.1f ms + output %.1f ms; waking the device from rest: %.1f ms" %
          (statistics.median(leads), max(leads), len(leads), base * 1000, output * 1000, woken))


if __name__ == "__main__":
    main()
