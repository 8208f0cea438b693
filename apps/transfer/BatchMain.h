#pragma once
// Jex_Transfer's whole run, from its command line to its exit status (BatchOptions.h), and the
// worker mode it starts itself in for each ECR (BatchWorker.h).

int BatchMain(int argc, char** argv);
