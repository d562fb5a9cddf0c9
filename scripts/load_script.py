"""Loads another script of this folder (they have no .py ending) as a module, so that
the benchmarks share one door directory, caller and measurement code."""
import importlib.machinery
import os
import types

HERE = os.path.dirname(os.path.abspath(__file__))


def load_script(file_name, module_name):
    loader = importlib.machinery.SourceFileLoader(module_name, os.path.join(HERE, file_name))
    module = types.ModuleType(module_name)
    module.__file__ = loader.path
    loader.exec_module(module)
    return module
