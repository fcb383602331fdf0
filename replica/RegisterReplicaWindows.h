#pragma once

// Lets the tools palette's Replicas button open the replica window (modally, its shared instance).
void RegisterReplicaWindows();
