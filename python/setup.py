"""The wheel of the talpore package: the module built by CMake (make python) and the
package's Python files, as they are in the build folder."""
from setuptools import setup
from setuptools.dist import Distribution


class BinaryDistribution(Distribution):
    """A wheel for this platform: the package holds a compiled module."""

    def has_ext_modules(self):
        return True


setup(packages=["talpore"], package_data={"talpore": ["_core*.so"]},
      distclass=BinaryDistribution)
