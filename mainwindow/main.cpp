/*
 * Hands the command line to gradimet::Run and returns its status as the program's exit status.
 */
#include "mainwindow/app.h"

int main(int argc, char** argv) { return gradimet::Run(argc, argv); }
