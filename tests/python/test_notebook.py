"""The example notebook runs, cell by cell, as a new user would run it: every cell without
an error, its plots drawn. Its sweep is cut to a few seeds to keep it quick."""

import os
import pathlib

import nbclient
import nbformat

NOTEBOOK = pathlib.Path(__file__).parents[2] / "examples" / "zotlings.ipynb"


def test_every_cell_runs_and_the_plots_are_drawn(monkeypatch, tmp_path):
    monkeypatch.setenv("ZOTLINGS_NOTEBOOK_SEEDS", "3")
    # The kernel runs in a folder of its own: the package's folder as a full path.
    paths = os.environ.get("PYTHONPATH", "").split(os.pathsep)
    monkeypatch.setenv("PYTHONPATH", os.pathsep.join(str(pathlib.Path(p).resolve()) for p in paths if p))
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")  # the kernel's debugger's notes
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    assert not any(cell.get("outputs") for cell in notebook.cells if cell.cell_type == "code"), \
        "the notebook is kept without its outputs"
    nbclient.NotebookClient(notebook, timeout=300, kernel_name="python3",
                            resources={"metadata": {"path": str(tmp_path)}}).execute()
    outputs = [output for cell in notebook.cells if cell.cell_type == "code"
               for output in cell.outputs]
    assert not [o for o in outputs if o.output_type == "error"]
    pictures = [o for o in outputs if "image/png" in o.get("data", {})]
    # The world, its figures, the Zotling followed (one figure of two panels), the sweep,
    # the dynasty.
    assert len(pictures) == 5
    printed = "".join(o.get("text", "") for o in outputs if o.output_type == "stream")
    assert "followed Zotling" in printed
    assert "the largest dynasty" in printed
