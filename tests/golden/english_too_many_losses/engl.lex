Q
