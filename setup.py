"""Builds the Python package rorezivi for pip: CMake builds the module _rorezivi and
librorezivi beside it into its build folder's python/rorezivi (cmake/python.cmake), and the
wheel is that folder. RZ_BUILD_DIR names a build folder to use (one configured already is
only brought up to date); otherwise it is build/pip. setuptools' own files go below it."""
import os
import re
import subprocess
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(os.environ.get("RZ_BUILD_DIR") or os.path.join(HERE, "build", "pip"))


def version():
    with open(os.path.join(HERE, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(RoRezivi VERSION ([0-9.]+)", f.read()).group(1)


class BuildWithCMake(build_py):
    """The package's Python files, then what CMake built beside them."""

    def run(self):
        super().run()
        if not os.path.exists(os.path.join(BUILD, "CMakeCache.txt")):
            subprocess.check_call(["cmake", "-S", HERE, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                                   "-DRZ_DESKTOP=OFF", "-DRZ_BENCH=OFF", "-DRZ_LOADERS=OFF",
                                   "-DRZ_PYTHON=" + sys.executable])
        jobs = os.environ.get("RZ_JOBS", str(os.cpu_count() or 1))
        subprocess.check_call(["cmake", "--build", BUILD, "-j", jobs, "--target", "_rorezivi"])
        built = os.path.join(BUILD, "python", "rorezivi")
        into = os.path.join(self.build_lib, "rorezivi")
        os.makedirs(into, exist_ok=True)
        for name in sorted(os.listdir(built)):
            if name != "__pycache__":
                self.copy_file(os.path.join(built, name), os.path.join(into, name))


class WithModule(Distribution):
    """A wheel for this Python and machine: it holds compiled code."""

    def has_ext_modules(self):
        return True


setup(version=version(), packages=["rorezivi"], package_dir={"rorezivi": "src/python/rorezivi"},
      distclass=WithModule, cmdclass={"build_py": BuildWithCMake},
      options={"build": {"build_base": os.path.join(BUILD, "setuptools")},
               "egg_info": {"egg_base": BUILD}})
