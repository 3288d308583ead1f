"""Pieces the generators share: PNG files (png) and plane geometry (geometry)."""
