#pragma once
// Filled in by the user-page work.
