"""Local stand-in for the Zephrant cloud video service (tests, benchmarks, demo)."""
