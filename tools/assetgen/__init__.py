"""Generators for Melonade's pictures, fonts, particles, skeletons, layouts and sounds."""
