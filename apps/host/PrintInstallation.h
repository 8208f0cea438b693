#pragma once
// Prints the installation as every program of the suite reads it: data folder, current branch
// and ECR model, and the branch list. Returns the program's exit code.
int JexPrintInstallation();
