"""The threads the core keeps between calls, as a Python program meets them:
Ctrl-C during a long call, a fork after threaded calls, and the interpreter's
exit. Each case runs in a Python process of its own."""
import os
import subprocess
import sys
import textwrap

import pytest

TIMEOUT = 120


def run_script(source):
    """Runs the source in a fresh interpreter; returns its standard output
    (the test fails on a non-zero exit status or a hang)."""
    result = subprocess.run([sys.executable, "-c", textwrap.dedent(source)],
                            capture_output=True, text=True, timeout=TIMEOUT)
    assert result.returncode == 0, result.stderr
    return result.stdout


@pytest.mark.parametrize("threads", [1, 4])
def test_ctrl_c_stops_a_long_call_and_returns_nothing(threads):
    # 10^8 points take seconds on one thread; SIGINT comes 0.3 s in. The
    # call must end with KeyboardInterrupt soon after, long before it could
    # have finished, with every thread it used back at rest: a call right
    # after gives the right result.
    out = run_script(f"""
        import os, signal, threading, time
        import numpy as np
        import slantfac

        elevation = np.zeros(10**8)
        elevation += 0.5
        sent = []
        def interrupt():
            sent.append(time.perf_counter())
            os.kill(os.getpid(), signal.SIGINT)
        threading.Timer(0.3, interrupt).start()
        start = time.perf_counter()
        result = None
        try:
            result = slantfac.niell(51544.5, elevation, 45.0, 100.0, threads={threads})
        except KeyboardInterrupt:
            ended = time.perf_counter()
        else:
            raise SystemExit("the call ran to its end: " + str(time.perf_counter() - start))
        assert result is None
        print(ended - sent[0])
        again = slantfac.niell(51544.5, elevation[:200000], 45.0, 100.0, threads={threads})
        assert np.array_equal(again.hydrostatic, np.full(200000, slantfac.niell(51544.5, 0.5, 45.0, 100.0).hydrostatic))
    """)
    after_signal = float(out.split()[0])
    # A functional bound, far below the seconds a whole call takes.
    assert after_signal < 1.0


def test_a_fork_child_computes_on_threads_of_its_own():
    out = run_script("""
        import os
        import numpy as np
        import slantfac
        from slantfac import _core

        elevation = np.linspace(0.05, 1.5, 200000)
        want = slantfac.niell(51544.5, elevation, 45.0, 100.0, threads=4)
        assert _core.kept_threads() == 3, _core.kept_threads()
        child = os.fork()
        if child == 0:
            status = 0 if _core.kept_threads() == 0 else 3
            got = slantfac.niell(51544.5, elevation, 45.0, 100.0, threads=4)
            if not (np.array_equal(got.hydrostatic, want.hydrostatic)
                    and np.array_equal(got.wet, want.wet)):
                status = 4
            elif _core.kept_threads() != 3:
                status = 5
            os._exit(status)
        _, status = os.waitpid(child, 0)
        print(os.waitstatus_to_exitcode(status), _core.kept_threads())
    """)
    assert out.split() == ["0", "3"]


def test_kept_threads_end_with_the_interpreter():
    # Threads kept by a call end when release_threads runs (at exit it runs
    # by itself; the process must end, not wait for them).
    out = run_script("""
        import numpy as np
        import slantfac
        from slantfac import _core

        slantfac.niell(51544.5, np.linspace(0.05, 1.5, 200000), 45.0, 100.0, threads=4)
        before = _core.kept_threads()
        _core.release_threads()
        print(before, _core.kept_threads())
        slantfac.niell(51544.5, np.linspace(0.05, 1.5, 200000), 45.0, 100.0, threads=4)
    """)
    assert out.split() == ["3", "0"]
