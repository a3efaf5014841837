/*
 * Program entry point: it hands control straight to run.
 */
#include "run.hpp"

int main() { tandor::desktop::run(); }
