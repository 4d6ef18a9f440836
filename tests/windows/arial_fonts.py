# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Liberation Sans faces into FOLDER under Windows' own file names, named Arial:
Liberation Sans has Arial's metrics, and a font is found by the family name it carries, which
the program asks for. Usage: arial_fonts.py LIBERATION_FOLDER FOLDER"""
import pathlib
import sys

from fontTools.ttLib import TTFont

# The regular face last: the prefix takes its file for the sign that all are there.
faces = {"Bold": "arialbd.ttf", "Italic": "ariali.ttf", "BoldItalic": "arialbi.ttf",
         "Regular": "arial.ttf"}
source, target = map(pathlib.Path, sys.argv[1:])
for face, name in faces.items():
    font = TTFont(source / f"LiberationSans-{face}.ttf")
    for record in font["name"].names:
        text = record.toUnicode()
        record.string = text.replace("Liberation Sans", "Arial").replace("LiberationSans", "Arial")
    font.save(target / name)
