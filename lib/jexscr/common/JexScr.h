#pragma once
// Start-up of the screens library: every program that shows screens calls JexScrInit once,
// after it has made its QApplication and before it opens its first window.

// Routes the messages the core library is asked to show into error boxes of the message-box
// service. Calling it again changes nothing.
void JexScrInit();
